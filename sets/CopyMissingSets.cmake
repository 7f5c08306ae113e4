# cmake -DSETS_SOURCE=dir -DSETS_TARGET=dir -P CopyMissingSets.cmake
# Copies each *.cdq of SETS_SOURCE into SETS_TARGET unless a file of that
# name is already there.
file(GLOB sets LIST_DIRECTORIES false "${SETS_SOURCE}/*.cdq")
if(NOT sets)
  message(FATAL_ERROR "No question sets in ${SETS_SOURCE}")
endif()
file(MAKE_DIRECTORY "${SETS_TARGET}")
foreach(source IN LISTS sets)
  get_filename_component(name "${source}" NAME)
  set(target "${SETS_TARGET}/${name}")
  if(EXISTS "${target}")
    continue()
  endif()
  # Copied under a temporary name first, so an interrupted build leaves no
  # half set under the real name (which would then never be replaced).
  file(COPY_FILE "${source}" "${target}.part")
  file(RENAME "${target}.part" "${target}")
  message(STATUS "Question set added: ${name}")
endforeach()
