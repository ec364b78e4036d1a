# Writes the build's name (the source's commit, "-modified" when the tree had changes) into a
# source file, rewritten only when the name changes so that an unchanged tree relinks nothing.
execute_process(COMMAND git -C "${SOURCE_DIR}" describe --always --dirty=-modified --abbrev=12
  OUTPUT_VARIABLE build OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR build STREQUAL "")
  set(build "source")
endif()
set(content "// Generated at build time.\nnamespace orlix::host {\nextern const char buildName[];\nconst char buildName[] = \"${build}\";\n}\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
