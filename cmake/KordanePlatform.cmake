# Which platform the program is built for, and what that platform puts behind the program's
# extensions. Everything above the native halves is the same on every platform; only the lists
# below change. docs/android.md says what the Android entries become.
#
# Sets:
#   KORDANE_PLATFORM          desktop or android (a cache setting; Android toolchains set ANDROID)
#   KORDANE_NATIVE_DIRS       folders of src/native built for this platform
#   KORDANE_NATIVE_HALVES     the native half libraries the program links
#   KORDANE_SHELL_SOURCES     the program's platform shell: its halves and the open-with channel
#   KORDANE_HANDOVER_LIBS     what the open-with channel needs
#   KORDANE_DESKTOP_ENTRY     whether the desktop entry ("Open with Kordane") is installed
if(ANDROID)
    set(kordane_default_platform android)
else()
    set(kordane_default_platform desktop)
endif()
set(KORDANE_PLATFORM "${kordane_default_platform}" CACHE STRING "Platform to build for: desktop or android")
set_property(CACHE KORDANE_PLATFORM PROPERTY STRINGS desktop android)

# Ours on every platform: the tokenizer and the code keyboard are drawn and run by the program itself.
set(KORDANE_NATIVE_DIRS tokenizer keyboard)
set(KORDANE_NATIVE_HALVES kordane_native_tokenizer kordane_native_keyboard)

if(KORDANE_PLATFORM STREQUAL "desktop")
    # Local files through a file dialog, stand-ins for the banner and the consent step, and a
    # per-user local socket through which a later start hands its documents to the running editor.
    list(APPEND KORDANE_NATIVE_DIRS saf ads ump)
    list(APPEND KORDANE_NATIVE_HALVES kordane_native_saf kordane_native_ads kordane_native_ump)
    set(KORDANE_SHELL_SOURCES desktop/DesktopShell.cpp)
    set(KORDANE_HANDOVER_LIBS kordane_instance)
    set(KORDANE_DESKTOP_ENTRY ON)
elseif(KORDANE_PLATFORM STREQUAL "android")
    # The storage access framework, the advertising and consent SDKs, and the activity's intents.
    list(APPEND KORDANE_NATIVE_DIRS android)
    list(APPEND KORDANE_NATIVE_HALVES kordane_native_android)
    set(KORDANE_SHELL_SOURCES android/AndroidShell.cpp)
    set(KORDANE_HANDOVER_LIBS)
    set(KORDANE_DESKTOP_ENTRY OFF)
else()
    message(FATAL_ERROR "KORDANE_PLATFORM is '${KORDANE_PLATFORM}': choose desktop or android")
endif()
