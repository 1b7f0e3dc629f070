# Reads the platform choice as the build does and checks what it picks.
#   cmake -DSOURCE=<source folder> [-DANDROID=ON] -DEXPECT=desktop|android -P platform_choice.cmake
include(${SOURCE}/cmake/KordanePlatform.cmake)

function(expect what actual wanted)
    if(NOT "${actual}" STREQUAL "${wanted}")
        message(FATAL_ERROR "${what}: got '${actual}', wanted '${wanted}'")
    endif()
endfunction()

expect("platform" "${KORDANE_PLATFORM}" "${EXPECT}")
if(EXPECT STREQUAL "desktop")
    expect("native folders" "${KORDANE_NATIVE_DIRS}" "tokenizer;keyboard;saf;ads;ump")
    expect("halves" "${KORDANE_NATIVE_HALVES}"
           "kordane_native_tokenizer;kordane_native_keyboard;kordane_native_saf;kordane_native_ads;kordane_native_ump")
    expect("shell" "${KORDANE_SHELL_SOURCES}" "desktop/DesktopShell.cpp")
    expect("hand-over" "${KORDANE_HANDOVER_LIBS}" "kordane_instance")
    expect("desktop entry" "${KORDANE_DESKTOP_ENTRY}" "ON")
else()
    # Only the platform's own halves change: the tokenizer and the code keyboard stay.
    expect("native folders" "${KORDANE_NATIVE_DIRS}" "tokenizer;keyboard;android")
    expect("shell" "${KORDANE_SHELL_SOURCES}" "android/AndroidShell.cpp")
    expect("hand-over" "${KORDANE_HANDOVER_LIBS}" "")
    expect("desktop entry" "${KORDANE_DESKTOP_ENTRY}" "OFF")
endif()
message(STATUS "platform ${KORDANE_PLATFORM}: ${KORDANE_NATIVE_HALVES}")
