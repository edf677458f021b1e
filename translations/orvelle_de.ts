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
    <name>orvelle-local</name>
    <message>
        <source>Orvelle Local: video lessons, offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A library folder to open, or lesson files to play.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print what the window lists once the folder is read, then quit (for checks and scripts).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the embedded demo site (the default when no site is configured).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start without a window: the download queue runs, a later launch shows the window.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::BackgroundJournal</name>
    <message>
        <source>Background queue (nothing recorded)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background queue (%1 %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background queue (last %1 lines, older ones dropped)</source>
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
    <name>orvelle::ByteCount</name>
    <message>
        <source>%L1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::CardHostLink</name>
    <message>
        <source>the card host refused the card</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::CardWindow</name>
    <message>
        <source>Orvelle Local download</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::CastControl</name>
    <message>
        <source>Playing on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 went away; the lesson plays on this computer again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refused the lesson; it plays on this computer again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not reach this computer (a firewall may block it); the lesson plays here again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 plays neither MPEG-TS nor MP4 videos, so this lesson cannot play there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot play this lesson&apos;s MPEG-TS file; an MP4 copy, made without re-encoding, would play there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The MP4 copy could not be made; the lesson plays on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::CatalogError</name>
    <message>
        <source>The catalogue server is not answering (HTTP %1). Try again in a minute.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue server turned the request down (HTTP %1). Try again later; if it keeps happening, the site may have moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue server sent something that is not a catalogue. Try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue server cannot be reached. Check the network connection, then try again. (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::ContinuedRun</name>
    <message>
        <source>Downloading lessons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lessons left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>under a minute</source>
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
    <name>orvelle::DownloadActivityController</name>
    <message>
        <source>Live Activities are off for Orvelle Local — turn on Settings › Orvelle Local › Live Activities.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloads finished</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::DownloadCard</name>
    <message>
        <source>Card check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live Activity</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::DownloadError</name>
    <message>
        <source>The part&apos;s lesson no longer wants it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The part could not be moved into its folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part %1 failed (HTTP %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part %1 came back empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This lesson is no longer published on the CDN.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The CDN answered but held no video parts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough space to save this lesson.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download stopped at part %1: the server did not answer. Check the network connection, then retry it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download stopped at part %1: the part could not be read back from the disk. Retry it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download stopped at part %1: the server turned it down (HTTP %2). Retry it later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download stopped at part %1: the server answered with an error (HTTP %2). Retry it later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download&apos;s record could not be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The joined lesson did not match its parts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The joined lesson could not be kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped responding — no progress for %1 s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download could not be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request timed out.</source>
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
    <name>orvelle::Ffmpeg</name>
    <message>
        <source>FFmpeg is not usable: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::FileTrash</name>
    <message>
        <source>That file is not in a Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is no longer in the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another file has taken its place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its folder could not be made again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::FolderAccess</name>
    <message>
        <source>This build cannot open the system folder picker.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picker wants an iCloud container only the signing profile can grant.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neither the desktop&apos;s folder chooser nor Qt&apos;s folder dialog can open on %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your library still works: copy the downloader&apos;s folder into %1 and pick it from the list below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · build %2 (1)</source>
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
    <name>orvelle::FolderPickerPresenter</name>
    <message>
        <source>There was no screen to open the picker from.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system picker did not appear. Its diagnostics are in the section below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That was a file, not a folder. Pick the folder itself — a folder shows a folder icon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picker returned nothing. Try again, or copy the folder in.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::HostActivityService</name>
    <message>
        <source>there is no runtime folder for the card host (XDG_RUNTIME_DIR is not set)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the card host&apos;s socket is another user&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the card host is not running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the card host %1 could not be started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the card host did not answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the card host refused the card</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::LessonExport</name>
    <message>
        <source>There was no screen to share from.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is nothing on %1 to share.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export folder could not be made.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::LessonExportPlan</name>
    <message>
        <source>Repackaging to MP4</source>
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
    <message>
        <source>Always there, and no permission needed: %1. A lesson downloaded here lands in it, and coming back to it moves the lessons collected elsewhere into it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::LibraryMigration</name>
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
        <source>Moved %1 %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 were already there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 could not be moved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left in the old folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::LibraryPick</name>
    <message>
        <source>1 folder read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 folders read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped early, the folder was too big to look through</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::LibraryScanner</name>
    <message>
        <source>Untitled course</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::LibraryStore</name>
    <message>
        <source>Still opening the last folder — try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Still moving the library to the last folder — try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That folder could not be remembered. Copy it into the app&apos;s own folder instead: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 library folders are waiting — choose one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing here yet. A lesson fetched in Discover lands in this folder, and one copied into it from Files is read in place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No lessons found. Point the app at the folder that holds Courses, Videos and Commentaries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left the library where it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not available — connect the drive, or choose another folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::LiveActivityReport</name>
    <message>
        <source>The widget that draws the card is missing from this build — reinstall the app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The card&apos;s widget does not match the checksums of its manifest, so %1 will not load it — reinstall the app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The card&apos;s widget calls itself %1, which is not this app&apos;s — %2 ignores it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refused the card: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The card host does not answer (it may be stopped), so no card can be drawn now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything the card needs is in place — it appears when a download starts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cards allowed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cards live: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Widget: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, not verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Widget id: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Widget version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App id: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last refusal: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::MpvPlayer</name>
    <message>
        <source>the player could not be started</source>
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
    <name>orvelle::PlatformWords</name>
    <message>
        <source>Lessons live in the app&apos;s own folder — %1 — or in whichever folder you choose, a synced or network drive included. The app reads it in place: nothing is copied again by the app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mpv, with picture in picture, media keys and resume.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discover the catalogue and pull a course straight onto this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cloud or local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A folder on a synced or network drive is read the same way; a lesson is fetched only when you play it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That lesson is only a cloud drive&apos;s placeholder on this computer. Let the drive bring it (or copy the lesson file into the folder), then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wherever the downloader wrote its folder — a synced drive, another disk, another app&apos;s folder. The app reads it in place and remembers it, and moves the lessons already on %1 into the folder you pick, so the app keeps one library instead of two.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open your file manager and find the folder the downloader wrote to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right-click it, then choose Copy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to %1 and choose Paste.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Come back here and click Scan again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some desktops refuse the folder dialog outright. Copying puts the folder where the app is always allowed to read it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the folder you picked turned out to be, and how long it took to read. A slow pick is a folder a network or synced drive is still fetching.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The ways this desktop has of opening a folder dialog, each tried. The folder button uses the first one marked ✓.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download cards are off — the card host cannot be started on this desktop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One card is live — it should be at the corner of the screen and in the tray.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cards are live — they should be at the corner of the screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app downloads into %1 unless another folder is chosen — a synced folder, another drive, another app&apos;s folder. Choosing one moves the lessons already on %2 into it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discover fetches the site&apos;s own catalogue and pulls a lesson straight onto %1; it lands in the folder above, in the same Courses, Videos and Commentaries layout the desktop build writes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download card is drawn by a plug-in of this app in a window of its own, so when it does not appear there is nothing to see in the app. This says which link is missing; the button asks for a card immediately and reports what the desktop answered.

If a card is live here but nothing is at the corner of the screen, run orvelle-card --check: the same plug-in draws both, so a check that shows nothing means the plug-in never loaded at all — which is the installer&apos;s job, not the app&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the chosen folder in place. A lesson held in a cloud drive&apos;s folder is read only when you play it; nothing is uploaded and there are no accounts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Videos › Orvelle Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synced drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in your home folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::PlaybackSession</name>
    <message>
        <source>The lesson&apos;s file is no longer there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file is not a video the player can read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::PlayerQueueSummary</name>
    <message>
        <source>Watched · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watched %1% · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::PlayerViewModel</name>
    <message>
        <source>System default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking for TVs…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No TV or media player answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback speed, normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback speed, %1 times</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::QueueOwner</name>
    <message>
        <source>The download queue cannot be opened (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download queue is run by %1; stop it (Ctrl-C pauses a download) or wait for it to finish.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another process</source>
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
    <name>orvelle::RowState</name>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued</source>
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
    <name>orvelle::SystemAssertions</name>
    <message>
        <source>Downloading lessons (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::TSDemuxer</name>
    <message>
        <source>That file could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::TSRemux</name>
    <message>
        <source>The MP4 could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That file does not hold a video track this app can read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The lesson&apos;s video cannot be repackaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The lesson&apos;s sound cannot be repackaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::WidgetManifest</name>
    <message>
        <source>no widget plug-in in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the manifest is incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not in the manifest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not match the manifest</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvelle::widget::Brand</name>
    <message>
        <source>1 lesson left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lessons left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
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
