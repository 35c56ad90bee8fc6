# The tests' own home: run by CTest before every other test, in the
# environment they all get. Fails unless HOME and each XDG folder lie in
# TEST_HOME, the folder in the build tree given with -D, then makes them,
# the runtime folder private to the user as the audio system asks.
foreach(var HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR)
    set(folder "$ENV{${var}}")
    cmake_path(IS_PREFIX TEST_HOME "${folder}" NORMALIZE inside)
    if(NOT inside)
        message(FATAL_ERROR "${var} is \"${folder}\", not a folder of the tests' home ${TEST_HOME}")
    endif()
    file(MAKE_DIRECTORY "${folder}")
endforeach()
file(CHMOD "$ENV{XDG_RUNTIME_DIR}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
