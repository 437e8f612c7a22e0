#pragma once
// The fixed texts that the main window and the property windows show in message boxes
// (toolkit/message_box.h), each as the box is handed it: a word "<nl>" with a space on each side breaks the
// line there, and so does a line feed ("\n \n" leaves an empty line). Kept together so that every one can
// be checked the way the box lays it out. The start-up's own texts are in startup.h.

namespace kestrova {

// The main window's commands.
inline constexpr wchar_t kDeviceListEmptyText[] =
    L"Device list is empty.\n \nTo add devices into the list, click on the Device List button or double "
    L"click on the device list.";
inline constexpr wchar_t kScheduleRunningQuestion[] =
    L"Schedule is currently running. Do you want to stop the schedule for this device?";
inline constexpr wchar_t kPowerOnFirstText[] =
    L"You must power on the device.\n \nTo power on the device, click on the Power button.";
inline constexpr wchar_t kNotSupportedText[] = L"Not supported for this device.";
inline constexpr wchar_t kStreamingOfflineText[] = L"The streaming is currently offline.";
inline constexpr wchar_t kErrorOccurredText[] = L"An error occurred.";

// The main window's hints, which the user may turn off.
inline constexpr wchar_t kStorageHintText[] =
    L"To go to the storage folder, click on the main menu button on the top right corner, and select Open "
    L"Storage Folder.";
inline constexpr wchar_t kStreamingHintText[] =
    L"To go to the streaming webpage, click on the main menu button on the top right corner, and select Open "
    L"Streaming Webpage.";
inline constexpr wchar_t kMaskingHintText[] =
    L"Masking is more effective if you have a fixed camera, rather than a PTZ (pan, tilt, zoom) camera that "
    L"will be moving and capturing different areas at different times. If you are using a PTZ, you can use "
    L"the camera setting to give horizontal and/or vertical limits for the potential field of view.";

// The alarm window's file to run.
inline constexpr wchar_t kFileTooLongText[] =
    L"The path of the chosen file is too long: it may have at most 1000 characters. <nl> Please choose a "
    L"file with a shorter path.";
inline constexpr wchar_t kFileNotOpenedText[] =
    L"The file to run could not be opened. It may have been moved or deleted.";

// The settings window.
inline constexpr wchar_t kSettingsRestartQuestion[] =
    L"For the changes to take effect you will need to restart the program.\n \nSave and close the program?";
inline constexpr wchar_t kFolderTooLongText[] =
    L"The path of the chosen folder is too long for the storage folder. <nl> Please choose a folder with a "
    L"shorter path.";
inline constexpr wchar_t kFolderNotOpenedText[] =
    L"The storage folder could not be opened. <nl> Its parent folder may be gone, or no file manager is "
    L"installed.";

// The schedule window.
inline constexpr wchar_t kNoScheduledActionsText[] = L"Select which actions are scheduled.";
inline constexpr wchar_t kNoScheduledTimeText[] = L"Set the time to automatically perform specified actions.";

// The add IP camera window.
inline constexpr wchar_t kDeviceListedText[] = L"The device is already in the list.";
inline constexpr wchar_t kPortRangeText[] = L"Please enter a port from 1 to 65535.";

// The e-mail and streaming windows' checks of their fields.
inline constexpr wchar_t kMissingInformationText[] = L"Some required information is missing or incomplete.";
inline constexpr wchar_t kBadPortText[] = L"The port must be a number from 1 to 65535.";
inline constexpr wchar_t kLongStreamPasswordText[] =
    L"The password is too long. It may take 20 bytes, and each letter with an accent or of another alphabet "
    L"takes two to four of them.";

}  // namespace kestrova
