# install_gzipped(FILE DESTINATION COMPONENT [EXCLUDE_FROM_ALL]): installs FILE compressed as FILE.gz, as
# Debian keeps manual pages and the files in /usr/share/doc. -n leaves the time stamp out, so the same
# file always compresses to the same bytes. A file that goes into more than one package is compressed
# once.
function(install_gzipped file destination component)
  get_filename_component(name ${file} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  if(NOT TARGET gzip-${name})
    add_custom_command(OUTPUT ${compressed} COMMAND gzip -9 -n -c ${file} > ${compressed} DEPENDS ${file} VERBATIM)
    add_custom_target(gzip-${name} ALL DEPENDS ${compressed})
  endif()
  install(FILES ${compressed} DESTINATION ${destination} COMPONENT ${component} ${ARGN})
endfunction()
