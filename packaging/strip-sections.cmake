# Run by cpack on the staged files: drops the sections that `strip` leaves
# in the executables and that nothing at run time reads (the compiler's
# .comment, and .note), as Debian's own package tools do.
file(GLOB_RECURSE executables "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(executable ${executables})
  execute_process(COMMAND "${CPACK_STRIP_COMMAND}" --remove-section=.comment
    --remove-section=.note "${executable}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
