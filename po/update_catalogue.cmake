# Extracts the texts shown on screen into a catalogue template, with the same tools in both modes:
#   MODE=update  writes it to po/slidora.pot (when more than its date changed) and merges it into
#                every catalogue of po/LINGUAS
#   MODE=check   fails when po/slidora.pot is not what the sources give, or when a catalogue of
#                po/LINGUAS lacks a translation of one of its texts (missing, empty or fuzzy)
# Run by the build's targets slidora_pot and the test catalogue_is_current:
#   cmake -DMODE=... -DSOURCE_DIR=... -DWORK_DIR=... -DTEMPLATE_MESSAGES=... -DVERSION=...
#         -DXGETTEXT=... -DMSGCAT=... -DMSGMERGE=... -DMSGCMP=... -P update_catalogue.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed: ${command}")
  endif()
endfunction()

# The catalogue template without its creation date, which changes at every extraction.
function(read_without_date path variable)
  file(READ ${path} text)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\n]*\n" "" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
  ${SOURCE_DIR}/ui/*.cpp ${SOURCE_DIR}/ui/*.h
  ${SOURCE_DIR}/slideshow/*.cpp ${SOURCE_DIR}/slideshow/*.h
  ${SOURCE_DIR}/settings/*.cpp ${SOURCE_DIR}/settings/*.h
  ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h)
list(SORT sources)
run(${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword --keyword=N_ --keyword=TranslateText
  --keyword=TranslateFormat --keyword=TranslatePluralFormat:1,2 --no-wrap --add-comments=TRANSLATORS: --package-name=slidora
  --package-version=${VERSION} --output=${WORK_DIR}/code.pot ${sources})
run(${TEMPLATE_MESSAGES} res/dialog_102.txt res/dialog_102.txt ${WORK_DIR}/template.pot)
run(${MSGCAT} --no-wrap --use-first --output-file=${WORK_DIR}/slidora.pot
  ${WORK_DIR}/code.pot ${WORK_DIR}/template.pot)

set(kept ${SOURCE_DIR}/po/slidora.pot)
read_without_date(${WORK_DIR}/slidora.pot extracted)
set(current "")
if(EXISTS ${kept})
  read_without_date(${kept} current)
endif()
file(STRINGS ${SOURCE_DIR}/po/LINGUAS languages REGEX "^[^#]")

if(MODE STREQUAL "update")
  if(NOT extracted STREQUAL current)
    file(COPY_FILE ${WORK_DIR}/slidora.pot ${kept})
  endif()
  foreach(language ${languages})
    run(${MSGMERGE} --quiet --no-wrap --update --backup=none po/${language}.po po/slidora.pot)
  endforeach()
elseif(MODE STREQUAL "check")
  if(NOT extracted STREQUAL current)
    message(FATAL_ERROR "po/slidora.pot is not what the sources give: "
      "cmake --build <build> --target slidora_pot, then translate what is new")
  endif()
  foreach(language ${languages})
    run(${MSGCMP} po/${language}.po po/slidora.pot)
  endforeach()
else()
  message(FATAL_ERROR "MODE is update or check")
endif()
