# Lays out the distribution directory: FILES.LST, the programs and the
# runtime library, the delivered data files and the manual, with the programs
# and configuration files SZDD-compressed by mscompress. The example record,
# the icon and the manual stay plain. Every compressed file is expanded again
# and compared: mscompress garbles very small files, which then ship plain.
#   cmake -DPROGRAMS=a|b -DINSTALLER=vsetup -DDATA=a|b -DMANUAL=dir -DOUTPUT=dir -P MakeDist.cmake

string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
string(REPLACE "|" ";" DATA "${DATA}")
find_program(MSCOMPRESS mscompress)
find_program(MSEXPAND msexpand)
if(NOT MSCOMPRESS OR NOT MSEXPAND)
  message(WARNING "mscompress/msexpand not found: the distribution holds plain files only")
endif()

file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
set(list "")

# Copies `file` into the distribution, compressed when asked and possible,
# and adds its name to the list.
function(deliver file compress)
  get_filename_component(name ${file} NAME)
  file(COPY ${file} DESTINATION ${OUTPUT})
  set(listed ${name})
  if(compress AND MSCOMPRESS AND MSEXPAND)
    execute_process(COMMAND ${MSCOMPRESS} ${name} WORKING_DIRECTORY ${OUTPUT} RESULT_VARIABLE failed OUTPUT_QUIET)
    if(NOT failed AND EXISTS ${OUTPUT}/${name}_)
      execute_process(COMMAND ${MSEXPAND} INPUT_FILE ${OUTPUT}/${name}_ OUTPUT_FILE ${OUTPUT}/${name}.check
                      RESULT_VARIABLE failed)
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${name} ${OUTPUT}/${name}.check
                      RESULT_VARIABLE different)
      file(REMOVE ${OUTPUT}/${name}.check)
      if(NOT failed AND NOT different)
        # The copy keeps the compressed file's permission bits: programs stay executable.
        execute_process(COMMAND test -x ${OUTPUT}/${name} RESULT_VARIABLE notExecutable)
        if(NOT notExecutable)
          file(CHMOD ${OUTPUT}/${name}_ PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
               WORLD_READ WORLD_EXECUTE)
        endif()
        file(REMOVE ${OUTPUT}/${name})
        set(listed ${name}_)
      else()
        file(REMOVE ${OUTPUT}/${name}_)
      endif()
    endif()
  endif()
  set(list "${list}${listed}\r\n" PARENT_SCOPE)
endfunction()

foreach(program IN LISTS PROGRAMS)
  deliver(${program} TRUE)
endforeach()
foreach(file IN LISTS DATA)
  if(file MATCHES "\\.(VDF|vdf|VCF|vcf|svg)$")
    deliver(${file} FALSE)
  else()
    deliver(${file} TRUE)
  endif()
endforeach()

if(IS_DIRECTORY ${MANUAL})
  file(COPY ${MANUAL} DESTINATION ${OUTPUT})
  file(GLOB_RECURSE manual_files RELATIVE ${OUTPUT} ${OUTPUT}/manual/*)
  list(SORT manual_files)
  foreach(file IN LISTS manual_files)
    string(APPEND list "${file}\r\n")
  endforeach()
endif()

file(WRITE ${OUTPUT}/FILES.LST "${list}")
# The installer itself is on the disk, not in the list: it is what runs.
file(COPY ${INSTALLER} DESTINATION ${OUTPUT})
message(STATUS "Distribution in ${OUTPUT}")
