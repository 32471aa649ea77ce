#pragma once
// Where each file of the distribution goes.

#include <optional>
#include <string>

namespace vanto::setup {

// The typed target directory as an absolute path without a trailing "/":
// blanks around it dropped, "~/" meaning the home directory, a relative path
// taken from the working directory. nullopt when nothing names a directory.
std::optional<std::string> normaliseTargetDirectory(const std::string& typed,
                                                    const std::string& workingDirectory,
                                                    const std::string& home);

// The name a compressed file expands to: the trailing "_" replaced by the
// character kept in its header, or dropped when none was kept (compressors
// that append "_" to the whole name keep none). Other names stay as they are.
std::string expandedNameOf(const std::string& fileName, char missingCharacter);

// The target's file name: the source's name part with the expanded name's
// extension. A source without extension (its "_" ends the name part) takes
// the expanded name whole, so programs without extension keep their names.
std::string targetFileName(const std::string& sourceFileName, const std::string& expandedFileName);

// A list line names a file inside the source directory: relative, no ".."
// component, no empty name. Other lines are refused, so a list cannot read
// or write outside the two directories.
bool isSafeListName(const std::string& line);

// target directory + the line's folders + the target file name.
std::string targetPathFor(const std::string& targetDirectory, const std::string& line,
                          const std::string& expandedFileName);

}  // namespace vanto::setup
