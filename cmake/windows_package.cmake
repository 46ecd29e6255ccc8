# The Windows installer (CPack's NSIS generator, Debian's makensis) and a zip of the same
# tree. As Windows programs keep them, everything sits in one folder: the programs, their
# data (lang/, help/, images/, sounds/), Qt's and MinGW's run-time DLLs, and the plugins Qt
# loads by name (the platform and the style); Windows printing is part of Qt6PrintSupport.
include_guard(GLOBAL)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION . RENAME copyright.txt)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)

if(QRT_GUI)
  install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
  # Qt's own buttons and dialogs in German (the catalogues are the same on every system).
  # qt.conf makes the program's folder Qt's prefix, so that they are found in translations/.
  find_path(QRT_QT_TRANSLATIONS qtbase_de.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH)
  if(QRT_QT_TRANSLATIONS)
    install(FILES ${QRT_QT_TRANSLATIONS}/qt_de.qm ${QRT_QT_TRANSLATIONS}/qtbase_de.qm DESTINATION translations)
  else()
    message(WARNING "Qt's German catalogues (package qt6-translations-l10n) are missing: "
                    "Qt's own buttons stay English in the German Windows program")
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/windows/qt.conf DESTINATION .)
endif()

# The DLLs the programs and plugins load, found the way Windows finds them: Qt's bin folder
# and the MinGW run-time (libstdc++, libgcc, winpthread). The system's own DLLs stay out.
find_program(QRT_OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump REQUIRED)
set(dll_dirs)
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${found}")
    get_filename_component(dir "${found}" DIRECTORY)
    list(APPEND dll_dirs "${dir}")
  endif()
endforeach()
list(APPEND dll_dirs /usr/x86_64-w64-mingw32/lib)
set(executables)
foreach(program qrt506m qrt506m-cli qrt506m-radio)
  if(TARGET ${program})
    list(APPEND executables "$<TARGET_FILE:${program}>")
  endif()
endforeach()
set(modules)
if(QRT_GUI)
  list(APPEND dll_dirs "$<TARGET_FILE_DIR:Qt6::Core>")
  set(modules "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>" "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>")
endif()
install(CODE "
  set(QRT_OBJDUMP \"${QRT_OBJDUMP}\")
  set(QRT_EXECUTABLES \"${executables}\")
  set(QRT_MODULES \"${modules}\")
  set(QRT_DLL_DIRS \"${dll_dirs}\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/windows_dlls.cmake)

list(APPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/packaging/windows)  # NSIS.template.in
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_VENDOR "Vardexo")
set(CPACK_PACKAGE_FILE_NAME "qrt506m-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "QRT-506M")
# Where the installer notes its folder (HKLM\Software\Vardexo\QRT-506M); the program's own
# settings are the user's, under Software\VARDEXO\QRT506M, which the uninstaller leaves.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "QRT-506M")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "QRT-506M Programming Software")
set(CPACK_NSIS_DISPLAY_NAME "QRT-506M Programming Software ${PROJECT_VERSION}")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_PACKAGE_EXECUTABLES qrt506m "QRT-506M Programming Software")
set(CPACK_NSIS_MENU_LINKS "README.txt" "Read Me")
set(CPACK_NSIS_INSTALLED_ICON_NAME "qrt506m.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_UNINSTALL_NAME "Uninstall")
set(CPACK_NSIS_MUI_ICON "${CMAKE_SOURCE_DIR}/packaging/windows/qrt506m.ico")
set(CPACK_NSIS_MUI_UNIICON "${CMAKE_SOURCE_DIR}/packaging/windows/qrt506m.ico")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/packaging/copyright")
