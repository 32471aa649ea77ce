# The user manual: docs/manual/manual.md through cmark-gfm (CommonMark with tables) into one HTML page,
# with its style sheet and screenshots beside it. Raw HTML is let through
# (--unsafe) for the section anchors: the input is our own text.
#   cmake -DCMARK=cmark-gfm -DSOURCE=docs/manual -DOUTPUT=build/manual -P BuildManual.cmake

execute_process(COMMAND ${CMARK} --to html --smart --unsafe --extension table ${SOURCE}/manual.md OUTPUT_VARIABLE body RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmark failed on ${SOURCE}/manual.md")
endif()
file(MAKE_DIRECTORY ${OUTPUT}/images)
file(WRITE ${OUTPUT}/index.html
     "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
     "<title>VANTO user manual</title>\n<link rel=\"stylesheet\" href=\"manual.css\">\n</head>\n<body>\n"
     "${body}</body>\n</html>\n")
file(COPY ${SOURCE}/manual.css DESTINATION ${OUTPUT})
file(GLOB images ${SOURCE}/images/*.png)
if(images)
  file(COPY ${images} DESTINATION ${OUTPUT}/images)
endif()
