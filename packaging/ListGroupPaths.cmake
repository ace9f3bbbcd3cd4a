# Run by CPack once the components are staged: lists, in the workstation's
# share/group-paths, every folder and file of the installation folder that
# the engineers of the group write (folders with a "/" at the end, the
# installation folder itself as "./"), for the postinst to give to the
# group. That is everything the package lays down but its starting content
# in share/ (copied out by the postinst, kept as shipped) and links (the
# archiver is the system's). The update key is not in the package.
set(prefix "${CPACK_TEMPORARY_DIRECTORY}/workstation${CPACK_PACKAGING_INSTALL_PREFIX}")
if(IS_DIRECTORY "${prefix}/share")
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${prefix}" "${prefix}/*")
  list(SORT entries)
  set(listed "./\n")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^share(/|$)" OR IS_SYMLINK "${prefix}/${entry}")
      continue()
    endif()
    if(IS_DIRECTORY "${prefix}/${entry}")
      string(APPEND listed "${entry}/\n")
    else()
      string(APPEND listed "${entry}\n")
    endif()
  endforeach()
  file(WRITE "${prefix}/share/group-paths" "${listed}")
endif()
