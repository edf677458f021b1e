<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>BrowseView</name>
    <message>
        <source>Read the folder again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue watching</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Courses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commentaries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as unwatched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as watched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to MP4 and share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share the videos as they are</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BrowseViewModel</name>
    <message>
        <source>Export all %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CastNotice</name>
    <message>
        <source>Making an MP4 copy for the TV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make an MP4 copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CastOverlay</name>
    <message>
        <source>Play on this computer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChoiceDialog</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CoursePage</name>
    <message>
        <source>Back to the library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play %1 from the first lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download the missing lessons of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as unwatched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as watched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An MP4 opens anywhere, phones and browsers included. Shared as it is, the file is a transport stream, which only players that read transport streams open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to MP4 and share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share the file as it is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this video?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CoursePageModel</name>
    <message>
        <source>No published lessons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lessons</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DiscoverView</name>
    <message>
        <source>Discover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search the catalogue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh catalogue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fetching the catalogue…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Courses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commentaries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DiscoverViewModel</name>
    <message>
        <source>no lessons listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2 lessons</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DownloadsView</name>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear finished downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing queued</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick a course or a lesson in Discover and it comes down here, then into your library.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportBanner</name>
    <message>
        <source>Export progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderPicker</name>
    <message>
        <source>Parent folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderRow</name>
    <message>
        <source>current library</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Format</name>
    <message>
        <source>MMM d, yyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jungle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All roles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 videos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeyTable</name>
    <message>
        <source>Space or K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+← →</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous or next lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>← → or J L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back or forward 10 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>↑ ↓</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slower or faster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit or fill the picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave full screen, then close the player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search the library or the catalogue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the folder or the catalogue again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back, or close a sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the player</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LessonListModel</name>
    <message>
        <source>%1 lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lessons</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LessonRow</name>
    <message>
        <source>Cloud only</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryLocationView</name>
    <message>
        <source>Choose the library folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app&apos;s own folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download and read lessons in the app&apos;s own folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the app&apos;s folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every folder in there holding Courses, Videos or Commentaries. The app reads it in place, and picking one moves anything it already downloaded into it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read this folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No library folder here yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If the picker will not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last pick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picker diagnostics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to the app&apos;s folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MiniPlayer</name>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to the app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the mini player</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MoveQuestionBar</name>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave them there</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputMenu</name>
    <message>
        <source>This computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the network</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayerHud</name>
    <message>
        <source>Muted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayerPage</name>
    <message>
        <source>Playing in the mini player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show it here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit the whole video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill the screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio and video output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture in picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back 10 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward 10 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as unwatched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as watched</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QualityOrderView</name>
    <message>
        <source>Download quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to the settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every download asks for the first rendition here that the CDN actually publishes, then works down the list. Drag to reorder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReadBanner</name>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leaves the library where it is</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RootView</name>
    <message>
        <source>Library folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library settings (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to Discover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Orvelle Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvelle Local %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvelle Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video lessons from the course site, downloaded and played offline. The library is a plain folder of video files: other players and file managers see it as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search courses and lessons</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsSheet</name>
    <message>
        <source>Library settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to the app&apos;s folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folder yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lessons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Courses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Catalogue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Troubleshooting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The journal of the background queue and the download card&apos;s checks. Copy logs puts them, with the library&apos;s figures, on the clipboard for a bug report.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing recorded yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start the card now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShareSheetDialog</name>
    <message>
        <source>Save to folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy file paths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutsSheet</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TabStrip</name>
    <message>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UndoNotice</name>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brings the deleted lessons back from the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WelcomeView</name>
    <message>
        <source>Your lessons, offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::BrowseViewModel</name>
    <message>
        <source>%1 lesson on </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lessons on </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 course</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 courses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · catalogue </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing matches “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export all of “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One video is a transport stream. An MP4 opens anywhere, phones and browsers included; shared as it is, that file opens only in players that read transport streams.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of these are transport streams. An MP4 opens anywhere, phones and browsers included; shared as they are, those files open only in players that read transport streams.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all 1 video?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all %1 videos?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” leaves %2, freeing %3 once the Trash is emptied (the file manager brings its videos back from there). They can be downloaded again from the catalogue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::CoursePageViewModel</name>
    <message>
        <source>This course has no published lessons in the catalogue — the site lists it but not its videos.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” leaves %2, freeing %3 once the Trash is emptied (the file manager brings it back from there). It can be downloaded again from the catalogue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be deleted: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::DeleteUndo</name>
    <message>
        <source>“%1” is in the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lessons are in the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not bring back %1. The file manager&apos;s Trash may still have it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::DesktopNotifier</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::DiscoverViewModel</name>
    <message>
        <source>Orvelle catalogue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · patch %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · refreshing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Courses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commentaries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 course</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 courses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to show here yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing matches “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::DownloadRow</name>
    <message>
        <source>Queued</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finishing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 requested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting for a slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2 parts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrapping the stream into an MP4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the download failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lessons</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::FolderChooser</name>
    <message>
        <source>the desktop portal went away before it answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no session bus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no desktop portal (xdg-desktop-portal) runs on the session bus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt&apos;s folder dialog needs the QML module Qt.labs.folderlistmodel, which is not installed (Debian: qml6-module-qt-labs-folderlistmodel)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the desktop portal offers no file chooser (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the desktop portal&apos;s file chooser is version %1, which cannot choose folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::LibraryLocationViewModel</name>
    <message>
        <source>Orvelle Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app&apos;s own folder — no permission needed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read through the folder&apos;s own security scope.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No security scope was granted; only the sandbox&apos;s own access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · build %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> › </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::OrvelleLocalApp</name>
    <message>
        <source>1 lesson is left.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lessons are left.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloads go on in the background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Open Orvelle Local again to see them; it closes when they are done.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::QueueRun</name>
    <message>
        <source>1 lesson downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lessons downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 other lesson failed too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 other lessons failed too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::RootViewModel</name>
    <message>
        <source>Orvelle Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the current download…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving your downloads…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving %1 of %2…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the 1 lesson of %1 into %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the %1 lessons of %2 into %3?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Native playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download in the app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::SettingsViewModel</name>
    <message>
        <source>On </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tier %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the queue did while the window was closed: the system hands over a part, the app writes one line here. A download that stops in the background stops on one of these lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the last %1 lines are listed; Copy logs above puts all %2 on the clipboard, with the queue&apos;s current state and the download card&apos;s facts below, so nothing has to be read off a scrolling screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied %1 lines to the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::ShareDialog</name>
    <message>
        <source>%1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved %1 in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folder chooser could open: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file&apos;s path is on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The paths are on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::widget::OrvelleLocalWidget</name>
    <message>
        <source>Extension check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirms this app&apos;s widget extension loads — the same extension that draws the download card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extension loaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is the extension the download card is drawn by.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
