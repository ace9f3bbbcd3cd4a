# Run by CPack once the components are staged: removes the folders of the
# installation prefix that a component left empty, so that no package
# carries a folder it puts nothing in.
file(GLOB components LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(component IN LISTS components)
  foreach(folder IN ITEMS "${component}${CPACK_PACKAGING_INSTALL_PREFIX}" "${component}/opt")
    if(IS_DIRECTORY "${folder}")
      file(GLOB_RECURSE inside "${folder}/*")
      if(NOT inside)
        file(REMOVE_RECURSE "${folder}")
      endif()
    endif()
  endforeach()
endforeach()
