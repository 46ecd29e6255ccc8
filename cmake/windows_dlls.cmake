# Installs the DLLs the Windows programs and Qt's plugins load, and the DLLs those load in
# turn, found in QRT_DLL_DIRS as Windows would find them; the system's own DLLs stay out.
# Set before this runs (windows_package.cmake): QRT_OBJDUMP, QRT_EXECUTABLES, QRT_MODULES,
# QRT_DLL_DIRS.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${QRT_OBJDUMP}")

# CMake takes Windows' names in lower case, which a Linux folder does not match (Qt6Core.dll
# is not qt6core.dll): what it leaves unresolved is looked up here without regard to case.
function(qrt_find_dlls names out)
  set(found)
  foreach(wanted ${names})
    string(TOLOWER "${wanted}" wanted)
    foreach(dir ${QRT_DLL_DIRS})
      file(GLOB candidates LIST_DIRECTORIES false "${dir}/*.dll")
      foreach(candidate ${candidates})
        get_filename_component(name "${candidate}" NAME)
        string(TOLOWER "${name}" name)
        if(name STREQUAL wanted)
          list(APPEND found "${candidate}")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(args EXECUTABLES ${QRT_EXECUTABLES})
if(QRT_MODULES)
  list(APPEND args MODULES ${QRT_MODULES})
endif()
set(dlls)
# A DLL found by name brings its own imports, which may again need the lookup by name.
foreach(round RANGE 5)
  file(GET_RUNTIME_DEPENDENCIES ${args}
       DIRECTORIES ${QRT_DLL_DIRS}
       RESOLVED_DEPENDENCIES_VAR resolved
       UNRESOLVED_DEPENDENCIES_VAR unresolved
       PRE_EXCLUDE_REGEXES "^[Aa][Pp][Ii]-[Mm][Ss]-" "^[Ee][Xx][Tt]-[Mm][Ss]-")
  qrt_find_dlls("${unresolved}" by_name)
  set(before ${dlls})
  list(APPEND dlls ${resolved} ${by_name})
  list(REMOVE_DUPLICATES dlls)
  if(dlls STREQUAL before)
    break()
  endif()
  set(args LIBRARIES ${dlls})
endforeach()
file(INSTALL ${dlls} DESTINATION "${CMAKE_INSTALL_PREFIX}")
