<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>BrowseView</name>
    <message>
        <source>Read the folder again</source>
        <translation>Den Ordner neu lesen</translation>
    </message>
    <message>
        <source>Continue watching</source>
        <translation>Weiterschauen</translation>
    </message>
    <message>
        <source>Resume %1</source>
        <translation>%1 fortsetzen</translation>
    </message>
    <message>
        <source>Courses</source>
        <translation>Kurse</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Commentaries</source>
        <translation>Kommentare</translation>
    </message>
    <message>
        <source>Mark as unwatched</source>
        <translation>Als ungesehen markieren</translation>
    </message>
    <message>
        <source>Mark as watched</source>
        <translation>Als gesehen markieren</translation>
    </message>
    <message>
        <source>Convert to MP4 and share</source>
        <translation>In MP4 umwandeln und teilen</translation>
    </message>
    <message>
        <source>Share the videos as they are</source>
        <translation>Die Videos so teilen, wie sie sind</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Could not finish</source>
        <translation>Konnte nicht abgeschlossen werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>BrowseViewModel</name>
    <message>
        <source>Export all %1</source>
        <translation>Alle %1 exportieren</translation>
    </message>
    <message>
        <source>Delete all %1</source>
        <translation>Alle %1 löschen</translation>
    </message>
</context>
<context>
    <name>CastNotice</name>
    <message>
        <source>Making an MP4 copy for the TV…</source>
        <translation>MP4-Kopie für den Fernseher wird erstellt …</translation>
    </message>
    <message>
        <source>Make an MP4 copy</source>
        <translation>MP4-Kopie erstellen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>CastOverlay</name>
    <message>
        <source>Play on this computer</source>
        <translation>Auf diesem Computer abspielen</translation>
    </message>
</context>
<context>
    <name>ChoiceDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CoursePage</name>
    <message>
        <source>Back to the library</source>
        <translation>Zurück zur Bibliothek</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play %1 from the first lesson</source>
        <translation>%1 ab der ersten Lektion abspielen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Download the missing lessons of %1</source>
        <translation>Die fehlenden Lektionen von %1 herunterladen</translation>
    </message>
    <message>
        <source>Mark as unwatched</source>
        <translation>Als ungesehen markieren</translation>
    </message>
    <message>
        <source>Mark as watched</source>
        <translation>Als gesehen markieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>An MP4 opens anywhere, phones and browsers included. Shared as it is, the file is a transport stream, which only players that read transport streams open.</source>
        <translation>Eine MP4-Datei öffnet sich überall, auch auf Handys und in Browsern. Unverändert geteilt ist die Datei ein Transportstrom, den nur Player öffnen, die Transportströme lesen.</translation>
    </message>
    <message>
        <source>Convert to MP4 and share</source>
        <translation>In MP4 umwandeln und teilen</translation>
    </message>
    <message>
        <source>Share the file as it is</source>
        <translation>Die Datei so teilen, wie sie ist</translation>
    </message>
    <message>
        <source>Delete this video?</source>
        <translation>Dieses Video löschen?</translation>
    </message>
    <message>
        <source>Could not finish</source>
        <translation>Konnte nicht abgeschlossen werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CoursePageModel</name>
    <message>
        <source>No published lessons</source>
        <translation>Keine veröffentlichten Lektionen</translation>
    </message>
    <message>
        <source>%1 lesson</source>
        <translation>%1 Lektion</translation>
    </message>
    <message>
        <source>%1 lessons</source>
        <translation>%1 Lektionen</translation>
    </message>
</context>
<context>
    <name>DiscoverView</name>
    <message>
        <source>Discover</source>
        <translation>Entdecken</translation>
    </message>
    <message>
        <source>Search the catalogue</source>
        <translation>Im Katalog suchen</translation>
    </message>
    <message>
        <source>Refresh catalogue</source>
        <translation>Katalog aktualisieren</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Fetching the catalogue…</source>
        <translation>Katalog wird geladen …</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Courses</source>
        <translation>Kurse</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Commentaries</source>
        <translation>Kommentare</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>%1 herunterladen</translation>
    </message>
</context>
<context>
    <name>DiscoverViewModel</name>
    <message>
        <source>no lessons listed</source>
        <translation>keine Lektionen aufgeführt</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>Auf dem Gerät</translation>
    </message>
    <message>
        <source>%1/%2 lessons</source>
        <translation>%1/%2 Lektionen</translation>
    </message>
</context>
<context>
    <name>DownloadsView</name>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Clear finished downloads</source>
        <translation>Abgeschlossene Downloads entfernen</translation>
    </message>
    <message>
        <source>Nothing queued</source>
        <translation>Nichts in der Warteschlange</translation>
    </message>
    <message>
        <source>Pick a course or a lesson in Discover and it comes down here, then into your library.</source>
        <translation>Wähle in „Entdecken“ einen Kurs oder eine Lektion – sie wird hier heruntergeladen und landet dann in deiner Bibliothek.</translation>
    </message>
</context>
<context>
    <name>ExportBanner</name>
    <message>
        <source>Export progress</source>
        <translation>Exportfortschritt</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
</context>
<context>
    <name>FolderPicker</name>
    <message>
        <source>Parent folder</source>
        <translation>Übergeordneter Ordner</translation>
    </message>
</context>
<context>
    <name>FolderRow</name>
    <message>
        <source>current library</source>
        <translation>aktuelle Bibliothek</translation>
    </message>
</context>
<context>
    <name>Format</name>
    <message>
        <source>ADC</source>
        <translation>ADC</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Jungle</source>
        <translation>Jungle</translation>
    </message>
    <message>
        <source>Mid</source>
        <translation>Mid</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>All roles</source>
        <translation>Alle Rollen</translation>
    </message>
    <message>
        <source>%1 video</source>
        <translation>%1 Video</translation>
    </message>
    <message>
        <source>%1 videos</source>
        <translation>%1 Videos</translation>
    </message>
    <message>
        <source>MMM d, yyyy</source>
        <comment>date format</comment>
        <translation>d.M.yyyy</translation>
    </message>
</context>
<context>
    <name>KeyTable</name>
    <message>
        <source>Space or K</source>
        <translation>Leertaste oder K</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Abspielen oder pausieren</translation>
    </message>
    <message>
        <source>Shift+← →</source>
        <translation>Umschalt+← →</translation>
    </message>
    <message>
        <source>Previous or next lesson</source>
        <translation>Vorherige oder nächste Lektion</translation>
    </message>
    <message>
        <source>← → or J L</source>
        <translation>← → oder J L</translation>
    </message>
    <message>
        <source>Back or forward 10 seconds</source>
        <translation>10 Sekunden zurück oder vor</translation>
    </message>
    <message>
        <source>↑ ↓</source>
        <translation>↑ ↓</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stummschalten</translation>
    </message>
    <message>
        <source>Slower or faster</source>
        <translation>Langsamer oder schneller</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Fit or fill the picture</source>
        <translation>Bild einpassen oder füllen</translation>
    </message>
    <message>
        <source>Show or hide the queue</source>
        <translation>Warteschlange ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Leave full screen, then close the player</source>
        <translation>Vollbild verlassen, dann den Player schließen</translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation>Überall</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Search the library or the catalogue</source>
        <translation>Bibliothek oder Katalog durchsuchen</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>Entdecken</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Read the folder or the catalogue again</source>
        <translation>Ordner oder Katalog neu lesen</translation>
    </message>
    <message>
        <source>Back, or close a sheet</source>
        <translation>Zurück oder ein Fenster schließen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>In the player</source>
        <translation>Im Player</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
</context>
<context>
    <name>LessonListModel</name>
    <message>
        <source>%1 lesson</source>
        <translation>%1 Lektion</translation>
    </message>
    <message>
        <source>%1 lessons</source>
        <translation>%1 Lektionen</translation>
    </message>
</context>
<context>
    <name>LessonRow</name>
    <message>
        <source>Cloud only</source>
        <translation>Nur in der Cloud</translation>
    </message>
</context>
<context>
    <name>LibraryLocationView</name>
    <message>
        <source>Choose the library folder</source>
        <translation>Bibliotheksordner wählen</translation>
    </message>
    <message>
        <source>Library folder</source>
        <translation>Bibliotheksordner</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>The app&apos;s own folder</source>
        <translation>Der eigene Ordner der App</translation>
    </message>
    <message>
        <source>Download and read lessons in the app&apos;s own folder</source>
        <translation>Lektionen im eigenen Ordner der App herunterladen und lesen</translation>
    </message>
    <message>
        <source>Any folder</source>
        <translation>Beliebiger Ordner</translation>
    </message>
    <message>
        <source>Choose a folder…</source>
        <translation>Ordner wählen …</translation>
    </message>
    <message>
        <source>In the app&apos;s folder</source>
        <translation>Im Ordner der App</translation>
    </message>
    <message>
        <source>Every folder in there holding Courses, Videos or Commentaries. The app reads it in place, and picking one moves anything it already downloaded into it.</source>
        <translation>Jeder Ordner dort, der Kurse, Videos oder Kommentare enthält. Die App liest ihn an Ort und Stelle, und wenn du einen wählst, wird alles, was sie bereits heruntergeladen hat, dorthin verschoben.</translation>
    </message>
    <message>
        <source>Read this folder</source>
        <translation>Diesen Ordner lesen</translation>
    </message>
    <message>
        <source>No library folder here yet.</source>
        <translation>Hier gibt es noch keinen Bibliotheksordner.</translation>
    </message>
    <message>
        <source>If the picker will not open</source>
        <translation>Wenn sich die Ordnerauswahl nicht öffnet</translation>
    </message>
    <message>
        <source>Last pick</source>
        <translation>Letzte Auswahl</translation>
    </message>
    <message>
        <source>Picker diagnostics</source>
        <translation>Diagnose der Ordnerauswahl</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <source>Scan again</source>
        <translation>Erneut suchen</translation>
    </message>
    <message>
        <source>Back to the app&apos;s folder</source>
        <translation>Zurück zum Ordner der App</translation>
    </message>
</context>
<context>
    <name>MiniPlayer</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Back to the app</source>
        <translation>Zurück zur App</translation>
    </message>
    <message>
        <source>Close the mini player</source>
        <translation>Mini-Player schließen</translation>
    </message>
</context>
<context>
    <name>MoveQuestionBar</name>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Leave them there</source>
        <translation>Dort lassen</translation>
    </message>
</context>
<context>
    <name>OutputMenu</name>
    <message>
        <source>This computer</source>
        <translation>Dieser Computer</translation>
    </message>
    <message>
        <source>On the network</source>
        <translation>Im Netzwerk</translation>
    </message>
</context>
<context>
    <name>PlayerBar</name>
    <message>
        <source>Back 10 seconds</source>
        <translation>10 Sekunden zurück</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Forward 10 seconds</source>
        <translation>10 Sekunden vor</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stummschalten</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>PlayerExtras</name>
    <message>
        <source>Previous lesson</source>
        <translation>Vorherige Lektion</translation>
    </message>
    <message>
        <source>Next lesson</source>
        <translation>Nächste Lektion</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>Warteschlange</translation>
    </message>
</context>
<context>
    <name>PlayerHeader</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Fit the whole video</source>
        <translation>Ganzes Video einpassen</translation>
    </message>
    <message>
        <source>Fill the screen</source>
        <translation>Bildschirm füllen</translation>
    </message>
    <message>
        <source>Audio and video output</source>
        <translation>Audio- und Videoausgabe</translation>
    </message>
    <message>
        <source>Picture in picture</source>
        <translation>Bild im Bild</translation>
    </message>
    <message>
        <source>Leave full screen</source>
        <translation>Vollbild verlassen</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
</context>
<context>
    <name>PlayerHud</name>
    <message>
        <source>Muted</source>
        <translation>Stumm</translation>
    </message>
</context>
<context>
    <name>PlayerPage</name>
    <message>
        <source>Playing in the mini player</source>
        <translation>Läuft im Mini-Player</translation>
    </message>
    <message>
        <source>Show it here</source>
        <translation>Hier zeigen</translation>
    </message>
    <message>
        <source>Opening…</source>
        <translation>Wird geöffnet …</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>QualityOrderView</name>
    <message>
        <source>Download quality</source>
        <translation>Download-Qualität</translation>
    </message>
    <message>
        <source>Back to the settings</source>
        <translation>Zurück zu den Einstellungen</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Every download asks for the first rendition here that the CDN actually publishes, then works down the list. Drag to reorder.</source>
        <translation>Jeder Download fragt zuerst nach der ersten Fassung dieser Liste, die das CDN tatsächlich anbietet, und geht dann die Liste hinab. Zum Umordnen ziehen.</translation>
    </message>
    <message>
        <source>Move %1 up</source>
        <translation>%1 nach oben</translation>
    </message>
    <message>
        <source>Move %1 down</source>
        <translation>%1 nach unten</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
</context>
<context>
    <name>QueueDrawer</name>
    <message>
        <source>Queue</source>
        <translation>Warteschlange</translation>
    </message>
    <message>
        <source>Mark as unwatched</source>
        <translation>Als ungesehen markieren</translation>
    </message>
    <message>
        <source>Mark as watched</source>
        <translation>Als gesehen markieren</translation>
    </message>
</context>
<context>
    <name>ReadBanner</name>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Leaves the library where it is</source>
        <translation>Lässt die Bibliothek, wo sie ist</translation>
    </message>
</context>
<context>
    <name>RootView</name>
    <message>
        <source>Library folder</source>
        <translation>Bibliotheksordner</translation>
    </message>
    <message>
        <source>Library settings (%1)</source>
        <translation>Bibliothekseinstellungen (%1)</translation>
    </message>
    <message>
        <source>Reading the folder…</source>
        <translation>Ordner wird gelesen …</translation>
    </message>
    <message>
        <source>Back to Discover</source>
        <translation>Zurück zu „Entdecken“</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>About Orvelle Local</source>
        <translation>Über Orvelle Local</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Orvelle Local %1</source>
        <translation>Orvelle Local %1</translation>
    </message>
    <message>
        <source>Orvelle Local</source>
        <translation>Orvelle Local</translation>
    </message>
    <message>
        <source>Video lessons from the course site, downloaded and played offline. The library is a plain folder of video files: other players and file managers see it as it is.</source>
        <translation>Videolektionen der Kursseite, heruntergeladen und offline abgespielt. Die Bibliothek ist ein einfacher Ordner mit Videodateien: Andere Player und Dateimanager sehen ihn, wie er ist.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search courses and lessons</source>
        <translation>Kurse und Lektionen suchen</translation>
    </message>
</context>
<context>
    <name>SettingsSheet</name>
    <message>
        <source>Library settings</source>
        <translation>Bibliothekseinstellungen</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Choose folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Back to the app&apos;s folder</source>
        <translation>Zurück zum Ordner der App</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Quality, %1</source>
        <translation>Qualität, %1</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>In the queue</source>
        <translation>In der Warteschlange</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>Auf dem Gerät</translation>
    </message>
    <message>
        <source>No folder yet.</source>
        <translation>Noch kein Ordner.</translation>
    </message>
    <message>
        <source>Lessons</source>
        <translation>Lektionen</translation>
    </message>
    <message>
        <source>Courses</source>
        <translation>Kurse</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Catalogue</source>
        <translation>Katalog</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Neu einlesen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Troubleshooting</source>
        <translation>Fehlersuche</translation>
    </message>
    <message>
        <source>Shown</source>
        <translation>Eingeblendet</translation>
    </message>
    <message>
        <source>Folded</source>
        <translation>Eingeklappt</translation>
    </message>
    <message>
        <source>The journal of the background queue and the download card&apos;s checks. Copy logs puts them, with the library&apos;s figures, on the clipboard for a bug report.</source>
        <translation>Das Protokoll der Hintergrund-Warteschlange und die Prüfungen der Download-Karte. „Protokolle kopieren“ legt sie zusammen mit den Zahlen der Bibliothek für einen Fehlerbericht in die Zwischenablage.</translation>
    </message>
    <message>
        <source>Copy logs</source>
        <translation>Protokolle kopieren</translation>
    </message>
    <message>
        <source>Background queue</source>
        <translation>Hintergrund-Warteschlange</translation>
    </message>
    <message>
        <source>Nothing recorded yet.</source>
        <translation>Noch nichts aufgezeichnet.</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Download card</source>
        <translation>Download-Karte</translation>
    </message>
    <message>
        <source>Start the card now</source>
        <translation>Karte jetzt starten</translation>
    </message>
</context>
<context>
    <name>ShareSheetDialog</name>
    <message>
        <source>Save to folder</source>
        <translation>In Ordner speichern</translation>
    </message>
    <message>
        <source>Save to folder…</source>
        <translation>In Ordner speichern …</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Copy file paths</source>
        <translation>Dateipfade kopieren</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>ShortcutsSheet</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TabStrip</name>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>Entdecken</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>%1, %2 active</source>
        <translation>%1, %2 aktiv</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Hauptmenü</translation>
    </message>
</context>
<context>
    <name>UndoNotice</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Brings the deleted lessons back from the Trash</source>
        <translation>Holt die gelöschten Lektionen aus dem Papierkorb zurück</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>WelcomeView</name>
    <message>
        <source>Your lessons, offline.</source>
        <translation>Deine Lektionen, offline.</translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation>Ordner wählen</translation>
    </message>
</context>
<context>
    <name>orvelle-local</name>
    <message>
        <source>Orvelle Local: video lessons, offline.</source>
        <translation>Orvelle Local: Videolektionen, offline.</translation>
    </message>
    <message>
        <source>A library folder to open, or lesson files to play.</source>
        <translation>Ein Bibliotheksordner zum Öffnen oder Lektionsdateien zum Abspielen.</translation>
    </message>
    <message>
        <source>Print what the window lists once the folder is read, then quit (for checks and scripts).</source>
        <translation>Ausgeben, was das Fenster auflistet, sobald der Ordner gelesen ist, dann beenden (für Prüfungen und Skripte).</translation>
    </message>
    <message>
        <source>Use the embedded demo site (the default when no site is configured).</source>
        <translation>Die eingebaute Demo-Seite verwenden (Standard, wenn keine Seite eingerichtet ist).</translation>
    </message>
    <message>
        <source>Start without a window: the download queue runs, a later launch shows the window.</source>
        <translation>Ohne Fenster starten: Die Download-Warteschlange läuft, ein späterer Start zeigt das Fenster.</translation>
    </message>
</context>
<context>
    <name>orvelle::BackgroundJournal</name>
    <message>
        <source>Background queue (nothing recorded)</source>
        <translation>Hintergrund-Warteschlange (nichts aufgezeichnet)</translation>
    </message>
    <message>
        <source>Background queue (%1 %2)</source>
        <translation>Hintergrund-Warteschlange (%1 %2)</translation>
    </message>
    <message>
        <source>line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>lines</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Background queue (last %1 lines, older ones dropped)</source>
        <translation>Hintergrund-Warteschlange (letzte %1 Zeilen, ältere verworfen)</translation>
    </message>
</context>
<context>
    <name>orvelle::BrowseViewModel</name>
    <message>
        <source>%1 course</source>
        <translation>%1 Kurs</translation>
    </message>
    <message>
        <source>%1 courses</source>
        <translation>%1 Kurse</translation>
    </message>
    <message>
        <source>%1 recording</source>
        <translation>%1 Aufzeichnung</translation>
    </message>
    <message>
        <source>%1 recordings</source>
        <translation>%1 Aufzeichnungen</translation>
    </message>
    <message>
        <source>Nothing matches “%1”.</source>
        <translation>Nichts passt zu „%1“.</translation>
    </message>
    <message>
        <source>Export all of “%1”</source>
        <translation>Alles aus „%1“ exportieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>One video is a transport stream. An MP4 opens anywhere, phones and browsers included; shared as it is, that file opens only in players that read transport streams.</source>
        <translation>Ein Video ist ein Transportstrom. Eine MP4-Datei öffnet sich überall, auch auf Handys und in Browsern; unverändert geteilt, öffnet sich diese Datei nur in Playern, die Transportströme lesen.</translation>
    </message>
    <message>
        <source>%1 of these are transport streams. An MP4 opens anywhere, phones and browsers included; shared as they are, those files open only in players that read transport streams.</source>
        <translation>%1 davon sind Transportströme. Eine MP4-Datei öffnet sich überall, auch auf Handys und in Browsern; unverändert geteilt, öffnen sich diese Dateien nur in Playern, die Transportströme lesen.</translation>
    </message>
    <message>
        <source>Delete all 1 video?</source>
        <translation>Das eine Video löschen?</translation>
    </message>
    <message>
        <source>Delete all %1 videos?</source>
        <translation>Alle %1 Videos löschen?</translation>
    </message>
    <message>
        <source>“%1” leaves %2, freeing %3 once the Trash is emptied (the file manager brings its videos back from there). They can be downloaded again from the catalogue.</source>
        <translation>„%1“ verlässt %2 und gibt %3 frei, sobald der Papierkorb geleert ist (der Dateimanager holt die Videos von dort zurück). Sie können erneut aus dem Katalog heruntergeladen werden.</translation>
    </message>
    <message>
        <source>“%1” could not be deleted.</source>
        <translation>„%1“ konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>%1 could not be deleted.</source>
        <translation>%1 konnten nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>%1 lesson on %2</source>
        <translation>%1 Lektion auf %2</translation>
    </message>
    <message>
        <source>%1 lessons on %2</source>
        <translation>%1 Lektionen auf %2</translation>
    </message>
    <message>
        <source> · catalogue %1</source>
        <translation> · Katalog vom %1</translation>
    </message>
</context>
<context>
    <name>orvelle::ByteCount</name>
    <message>
        <source>%L1 bytes</source>
        <translation>%L1 Byte</translation>
    </message>
</context>
<context>
    <name>orvelle::CardHostLink</name>
    <message>
        <source>the card host refused the card</source>
        <translation>der Kartendienst hat die Karte abgelehnt</translation>
    </message>
</context>
<context>
    <name>orvelle::CardWindow</name>
    <message>
        <source>Orvelle Local download</source>
        <translation>Orvelle Local – Download</translation>
    </message>
</context>
<context>
    <name>orvelle::CastControl</name>
    <message>
        <source>Playing on %1</source>
        <translation>Läuft auf %1</translation>
    </message>
    <message>
        <source>%1 went away; the lesson plays on this computer again.</source>
        <translation>%1 ist nicht mehr erreichbar; die Lektion läuft wieder auf diesem Computer.</translation>
    </message>
    <message>
        <source>%1 refused the lesson; it plays on this computer again.</source>
        <translation>%1 hat die Lektion abgelehnt; sie läuft wieder auf diesem Computer.</translation>
    </message>
    <message>
        <source>%1 could not reach this computer (a firewall may block it); the lesson plays here again.</source>
        <translation>%1 konnte diesen Computer nicht erreichen (vielleicht blockiert eine Firewall); die Lektion läuft wieder hier.</translation>
    </message>
    <message>
        <source>%1 plays neither MPEG-TS nor MP4 videos, so this lesson cannot play there.</source>
        <translation>%1 spielt weder MPEG-TS- noch MP4-Videos ab, daher kann diese Lektion dort nicht laufen.</translation>
    </message>
    <message>
        <source>%1 cannot play this lesson&apos;s MPEG-TS file; an MP4 copy, made without re-encoding, would play there.</source>
        <translation>%1 kann die MPEG-TS-Datei dieser Lektion nicht abspielen; eine MP4-Kopie, ohne Neukodierung erstellt, würde dort laufen.</translation>
    </message>
    <message>
        <source>The MP4 copy could not be made; the lesson plays on this computer.</source>
        <translation>Die MP4-Kopie konnte nicht erstellt werden; die Lektion läuft auf diesem Computer.</translation>
    </message>
</context>
<context>
    <name>orvelle::CatalogError</name>
    <message>
        <source>The catalogue server is not answering (HTTP %1). Try again in a minute.</source>
        <translation>Der Katalogserver antwortet nicht (HTTP %1). Versuche es in einer Minute erneut.</translation>
    </message>
    <message>
        <source>The catalogue server turned the request down (HTTP %1). Try again later; if it keeps happening, the site may have moved.</source>
        <translation>Der Katalogserver hat die Anfrage abgelehnt (HTTP %1). Versuche es später erneut; wenn das immer wieder passiert, ist die Seite vielleicht umgezogen.</translation>
    </message>
    <message>
        <source>The catalogue server sent something that is not a catalogue. Try again later.</source>
        <translation>Der Katalogserver hat etwas geschickt, das kein Katalog ist. Versuche es später erneut.</translation>
    </message>
    <message>
        <source>The catalogue server cannot be reached. Check the network connection, then try again. (%1)</source>
        <translation>Der Katalogserver ist nicht erreichbar. Prüfe die Netzwerkverbindung und versuche es dann erneut. (%1)</translation>
    </message>
</context>
<context>
    <name>orvelle::ContinuedRun</name>
    <message>
        <source>Downloading lessons</source>
        <translation>Lektionen werden heruntergeladen</translation>
    </message>
    <message>
        <source>Nothing left</source>
        <translation>Nichts mehr übrig</translation>
    </message>
    <message>
        <source>Last lesson</source>
        <translation>Letzte Lektion</translation>
    </message>
    <message>
        <source>%1 lessons left</source>
        <translation>Noch %1 Lektionen</translation>
    </message>
    <message>
        <source>under a minute</source>
        <translation>unter einer Minute</translation>
    </message>
    <message>
        <source>~%1 min</source>
        <translation>~%1 Min.</translation>
    </message>
    <message>
        <source>~%1 hr</source>
        <translation>~%1 Std.</translation>
    </message>
    <message>
        <source>~%1 hr %2 min</source>
        <translation>~%1 Std. %2 Min.</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
</context>
<context>
    <name>orvelle::CoursePageViewModel</name>
    <message>
        <source>This course has no published lessons in the catalogue — the site lists it but not its videos.</source>
        <translation>Dieser Kurs hat keine veröffentlichten Lektionen im Katalog – die Seite führt ihn auf, aber nicht seine Videos.</translation>
    </message>
    <message>
        <source>Export “%1”</source>
        <translation>„%1“ exportieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>“%1” leaves %2, freeing %3 once the Trash is emptied (the file manager brings it back from there). It can be downloaded again from the catalogue.</source>
        <translation>„%1“ verlässt %2 und gibt %3 frei, sobald der Papierkorb geleert ist (der Dateimanager holt es von dort zurück). Es kann erneut aus dem Katalog heruntergeladen werden.</translation>
    </message>
    <message>
        <source>“%1” could not be deleted: %2</source>
        <translation>„%1“ konnte nicht gelöscht werden: %2</translation>
    </message>
</context>
<context>
    <name>orvelle::DeleteUndo</name>
    <message>
        <source>“%1” is in the Trash.</source>
        <translation>„%1“ liegt im Papierkorb.</translation>
    </message>
    <message>
        <source>%1 lessons are in the Trash.</source>
        <translation>%1 Lektionen liegen im Papierkorb.</translation>
    </message>
    <message>
        <source>“%1” (%2)</source>
        <translation>„%1“ (%2)</translation>
    </message>
    <message>
        <source>Could not bring back %1. The file manager&apos;s Trash may still have it.</source>
        <translation>%1 konnte nicht zurückgeholt werden. Der Papierkorb des Dateimanagers hat es vielleicht noch.</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>orvelle::DesktopNotifier</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>orvelle::DiscoverViewModel</name>
    <message>
        <source>Orvelle catalogue</source>
        <translation>Orvelle-Katalog</translation>
    </message>
    <message>
        <source>%1 entry</source>
        <translation>%1 Eintrag</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source> · patch %1</source>
        <translation> · Patch %1</translation>
    </message>
    <message>
        <source> · refreshing…</source>
        <translation> · wird aktualisiert …</translation>
    </message>
    <message>
        <source>Courses</source>
        <translation>Kurse</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Commentaries</source>
        <translation>Kommentare</translation>
    </message>
    <message>
        <source>%1 course</source>
        <translation>%1 Kurs</translation>
    </message>
    <message>
        <source>%1 courses</source>
        <translation>%1 Kurse</translation>
    </message>
    <message>
        <source>%1 recording</source>
        <translation>%1 Aufzeichnung</translation>
    </message>
    <message>
        <source>%1 recordings</source>
        <translation>%1 Aufzeichnungen</translation>
    </message>
    <message>
        <source>Nothing to show here yet.</source>
        <translation>Hier gibt es noch nichts zu sehen.</translation>
    </message>
    <message>
        <source>Nothing matches “%1”.</source>
        <translation>Nichts passt zu „%1“.</translation>
    </message>
</context>
<context>
    <name>orvelle::DownloadActivityController</name>
    <message>
        <source>Live Activities are off for Orvelle Local — turn on Settings › Orvelle Local › Live Activities.</source>
        <translation>Live-Aktivitäten sind für Orvelle Local ausgeschaltet – schalte sie unter Einstellungen › Orvelle Local › Live-Aktivitäten ein.</translation>
    </message>
    <message>
        <source>Downloads finished</source>
        <translation>Downloads abgeschlossen</translation>
    </message>
</context>
<context>
    <name>orvelle::DownloadCard</name>
    <message>
        <source>Card check</source>
        <translation>Kartenprüfung</translation>
    </message>
    <message>
        <source>Live Activity</source>
        <translation>Live-Aktivität</translation>
    </message>
</context>
<context>
    <name>orvelle::DownloadError</name>
    <message>
        <source>The part&apos;s lesson no longer wants it.</source>
        <translation>Die Lektion des Teils braucht ihn nicht mehr.</translation>
    </message>
    <message>
        <source>The part could not be moved into its folder.</source>
        <translation>Der Teil konnte nicht in seinen Ordner verschoben werden.</translation>
    </message>
    <message>
        <source>Part %1 failed (HTTP %2).</source>
        <translation>Teil %1 ist fehlgeschlagen (HTTP %2).</translation>
    </message>
    <message>
        <source>Part %1 came back empty.</source>
        <translation>Teil %1 kam leer zurück.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>This lesson is no longer published on the CDN.</source>
        <translation>Diese Lektion ist nicht mehr auf dem CDN veröffentlicht.</translation>
    </message>
    <message>
        <source>The CDN answered but held no video parts.</source>
        <translation>Das CDN hat geantwortet, aber keine Videoteile geliefert.</translation>
    </message>
    <message>
        <source>Not enough space to save this lesson.</source>
        <translation>Nicht genug Speicherplatz, um diese Lektion zu speichern.</translation>
    </message>
    <message>
        <source>The download stopped at part %1: the server did not answer. Check the network connection, then retry it.</source>
        <translation>Der Download ist bei Teil %1 stehen geblieben: Der Server hat nicht geantwortet. Prüfe die Netzwerkverbindung und versuche es dann erneut.</translation>
    </message>
    <message>
        <source>The download stopped at part %1: the part could not be read back from the disk. Retry it.</source>
        <translation>Der Download ist bei Teil %1 stehen geblieben: Der Teil konnte nicht von der Festplatte zurückgelesen werden. Versuche es erneut.</translation>
    </message>
    <message>
        <source>The download stopped at part %1: the server turned it down (HTTP %2). Retry it later.</source>
        <translation>Der Download ist bei Teil %1 stehen geblieben: Der Server hat ihn abgelehnt (HTTP %2). Versuche es später erneut.</translation>
    </message>
    <message>
        <source>The download stopped at part %1: the server answered with an error (HTTP %2). Retry it later.</source>
        <translation>Der Download ist bei Teil %1 stehen geblieben: Der Server hat mit einem Fehler geantwortet (HTTP %2). Versuche es später erneut.</translation>
    </message>
    <message>
        <source>The download&apos;s record could not be removed.</source>
        <translation>Der Eintrag des Downloads konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>The joined lesson did not match its parts.</source>
        <translation>Die zusammengefügte Lektion passte nicht zu ihren Teilen.</translation>
    </message>
    <message>
        <source>The joined lesson could not be kept.</source>
        <translation>Die zusammengefügte Lektion konnte nicht behalten werden.</translation>
    </message>
    <message>
        <source>Stopped responding — no progress for %1 s.</source>
        <translation>Reagiert nicht mehr – seit %1 s kein Fortschritt.</translation>
    </message>
    <message>
        <source>The download could not be stored.</source>
        <translation>Der Download konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Die Anfrage hat zu lange gedauert.</translation>
    </message>
</context>
<context>
    <name>orvelle::DownloadRow</name>
    <message>
        <source>Queued</source>
        <translation>In der Warteschlange</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Finishing</source>
        <translation>Wird abgeschlossen</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>Auf dem Gerät</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>%1 requested</source>
        <translation>%1 angefordert</translation>
    </message>
    <message>
        <source>waiting for a slot</source>
        <translation>wartet auf einen freien Platz</translation>
    </message>
    <message>
        <source>%1/%2 parts</source>
        <translation>%1/%2 Teile</translation>
    </message>
    <message>
        <source>wrapping the stream into an MP4</source>
        <translation>der Stream wird in eine MP4-Datei verpackt</translation>
    </message>
    <message>
        <source>the download failed</source>
        <translation>der Download ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>Pause %1</source>
        <translation>%1 pausieren</translation>
    </message>
    <message>
        <source>Resume %1</source>
        <translation>%1 fortsetzen</translation>
    </message>
    <message>
        <source>Play %1</source>
        <translation>%1 abspielen</translation>
    </message>
    <message>
        <source>Retry %1</source>
        <translation>%1 erneut versuchen</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 löschen</translation>
    </message>
    <message>
        <source>Cancel %1</source>
        <translation>%1 abbrechen</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>Warteschlange</translation>
    </message>
    <message>
        <source>%1 lesson</source>
        <translation>%1 Lektion</translation>
    </message>
    <message>
        <source>%1 lessons</source>
        <translation>%1 Lektionen</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>orvelle::Ffmpeg</name>
    <message>
        <source>FFmpeg is not usable: %1.</source>
        <translation>FFmpeg ist nicht verwendbar: %1.</translation>
    </message>
</context>
<context>
    <name>orvelle::FileTrash</name>
    <message>
        <source>That file is not in a Trash</source>
        <translation>Diese Datei liegt nicht in einem Papierkorb</translation>
    </message>
    <message>
        <source>It is no longer in the Trash</source>
        <translation>Sie liegt nicht mehr im Papierkorb</translation>
    </message>
    <message>
        <source>Another file has taken its place</source>
        <translation>Eine andere Datei hat ihren Platz eingenommen</translation>
    </message>
    <message>
        <source>Its folder could not be made again</source>
        <translation>Ihr Ordner konnte nicht wiederhergestellt werden</translation>
    </message>
</context>
<context>
    <name>orvelle::FolderAccess</name>
    <message>
        <source>This build cannot open the system folder picker.</source>
        <translation>Diese Version kann die Ordnerauswahl des Systems nicht öffnen.</translation>
    </message>
    <message>
        <source>The picker wants an iCloud container only the signing profile can grant.</source>
        <translation>Die Auswahl verlangt einen iCloud-Container, den nur das Signaturprofil gewähren kann.</translation>
    </message>
    <message>
        <source>Neither the desktop&apos;s folder chooser nor Qt&apos;s folder dialog can open on %1.</source>
        <translation>Weder die Ordnerauswahl des Desktops noch der Ordnerdialog von Qt lässt sich unter %1 öffnen.</translation>
    </message>
    <message>
        <source>Your library still works: copy the downloader&apos;s folder into %1 and pick it from the list below.</source>
        <translation>Deine Bibliothek funktioniert trotzdem: Kopiere den Ordner des Downloaders nach %1 und wähle ihn in der Liste unten.</translation>
    </message>
    <message>
        <source>%1 · build %2 (1)</source>
        <translation>%1 · Build %2 (1)</translation>
    </message>
</context>
<context>
    <name>orvelle::FolderChooser</name>
    <message>
        <source>the desktop portal went away before it answered</source>
        <translation>das Desktop-Portal ist verschwunden, bevor es geantwortet hat</translation>
    </message>
    <message>
        <source>there is no session bus</source>
        <translation>es gibt keinen Sitzungsbus</translation>
    </message>
    <message>
        <source>no desktop portal (xdg-desktop-portal) runs on the session bus</source>
        <translation>auf dem Sitzungsbus läuft kein Desktop-Portal (xdg-desktop-portal)</translation>
    </message>
    <message>
        <source>Qt&apos;s folder dialog needs the QML module Qt.labs.folderlistmodel, which is not installed (Debian: qml6-module-qt-labs-folderlistmodel)</source>
        <translation>Der Ordnerdialog von Qt braucht das QML-Modul Qt.labs.folderlistmodel, das nicht installiert ist (Debian: qml6-module-qt-labs-folderlistmodel)</translation>
    </message>
    <message>
        <source>the desktop portal offers no file chooser (%1)</source>
        <translation>das Desktop-Portal bietet keine Dateiauswahl (%1)</translation>
    </message>
    <message>
        <source>the desktop portal&apos;s file chooser is version %1, which cannot choose folders</source>
        <translation>die Dateiauswahl des Desktop-Portals hat Version %1 und kann keine Ordner wählen</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Wählen</translation>
    </message>
</context>
<context>
    <name>orvelle::FolderPickerPresenter</name>
    <message>
        <source>There was no screen to open the picker from.</source>
        <translation>Es gab keinen Bildschirm, von dem aus die Auswahl geöffnet werden konnte.</translation>
    </message>
    <message>
        <source>The system picker did not appear. Its diagnostics are in the section below.</source>
        <translation>Die Ordnerauswahl des Systems ist nicht erschienen. Ihre Diagnose steht im Abschnitt unten.</translation>
    </message>
    <message>
        <source>That was a file, not a folder. Pick the folder itself — a folder shows a folder icon.</source>
        <translation>Das war eine Datei, kein Ordner. Wähle den Ordner selbst – ein Ordner zeigt ein Ordnersymbol.</translation>
    </message>
    <message>
        <source>The picker returned nothing. Try again, or copy the folder in.</source>
        <translation>Die Auswahl hat nichts zurückgegeben. Versuche es erneut oder kopiere den Ordner hinein.</translation>
    </message>
</context>
<context>
    <name>orvelle::HostActivityService</name>
    <message>
        <source>there is no runtime folder for the card host (XDG_RUNTIME_DIR is not set)</source>
        <translation>es gibt keinen Laufzeitordner für den Kartendienst (XDG_RUNTIME_DIR ist nicht gesetzt)</translation>
    </message>
    <message>
        <source>the card host&apos;s socket is another user&apos;s</source>
        <translation>der Socket des Kartendienstes gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>the card host is not running</source>
        <translation>der Kartendienst läuft nicht</translation>
    </message>
    <message>
        <source>the card host %1 could not be started</source>
        <translation>der Kartendienst %1 konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>the card host did not answer</source>
        <translation>der Kartendienst hat nicht geantwortet</translation>
    </message>
    <message>
        <source>the card host refused the card</source>
        <translation>der Kartendienst hat die Karte abgelehnt</translation>
    </message>
</context>
<context>
    <name>orvelle::LessonExport</name>
    <message>
        <source>There was no screen to share from.</source>
        <translation>Es gab keinen Bildschirm, von dem aus geteilt werden konnte.</translation>
    </message>
    <message>
        <source>There is nothing on %1 to share.</source>
        <translation>Auf %1 gibt es nichts zu teilen.</translation>
    </message>
    <message>
        <source>The export folder could not be made.</source>
        <translation>Der Exportordner konnte nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>orvelle::LessonExportPlan</name>
    <message>
        <source>Repackaging to MP4</source>
        <translation>Wird in MP4 umgepackt</translation>
    </message>
</context>
<context>
    <name>orvelle::LibraryLocationViewModel</name>
    <message>
        <source>Orvelle Local</source>
        <translation>Orvelle Local</translation>
    </message>
    <message>
        <source>The app&apos;s own folder — no permission needed.</source>
        <translation>Der eigene Ordner der App – keine Berechtigung nötig.</translation>
    </message>
    <message>
        <source>Read through the folder&apos;s own security scope.</source>
        <translation>Über den eigenen Sicherheitsbereich des Ordners gelesen.</translation>
    </message>
    <message>
        <source>No security scope was granted; only the sandbox&apos;s own access.</source>
        <translation>Es wurde kein Sicherheitsbereich gewährt; nur der eigene Zugriff der Sandbox.</translation>
    </message>
    <message>
        <source>%1 · build %2</source>
        <translation>%1 · Build %2</translation>
    </message>
    <message>
        <source> › </source>
        <translation> › </translation>
    </message>
    <message>
        <source>Always there, and no permission needed: %1. A lesson downloaded here lands in it, and coming back to it moves the lessons collected elsewhere into it.</source>
        <translation>Immer da, ohne Berechtigung: %1. Eine hier heruntergeladene Lektion landet darin, und wer zu ihm zurückkehrt, verschiebt die anderswo gesammelten Lektionen hinein.</translation>
    </message>
</context>
<context>
    <name>orvelle::LibraryMigration</name>
    <message>
        <source>Waiting for the current download…</source>
        <translation>Warte auf den laufenden Download …</translation>
    </message>
    <message>
        <source>Moving your downloads…</source>
        <translation>Deine Downloads werden verschoben …</translation>
    </message>
    <message>
        <source>Moving %1 of %2…</source>
        <translation>%1 von %2 wird verschoben …</translation>
    </message>
    <message>
        <source>Moved %1 %2 (%3)</source>
        <translation>%1 %2 verschoben (%3)</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>%1 were already there</source>
        <translation>%1 waren schon dort</translation>
    </message>
    <message>
        <source>%1 %2 could not be moved</source>
        <translation>%1 %2 konnten nicht verschoben werden</translation>
    </message>
    <message>
        <source>%1 left in the old folder</source>
        <translation>%1 im alten Ordner gelassen</translation>
    </message>
</context>
<context>
    <name>orvelle::LibraryPick</name>
    <message>
        <source>1 folder read</source>
        <translation>1 Ordner gelesen</translation>
    </message>
    <message>
        <source>%1 folders read</source>
        <translation>%1 Ordner gelesen</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>stopped early, the folder was too big to look through</source>
        <translation>vorzeitig beendet, der Ordner war zu groß zum Durchsuchen</translation>
    </message>
</context>
<context>
    <name>orvelle::LibraryScanner</name>
    <message>
        <source>Untitled course</source>
        <translation>Unbenannter Kurs</translation>
    </message>
</context>
<context>
    <name>orvelle::LibraryStore</name>
    <message>
        <source>Still opening the last folder — try again in a moment.</source>
        <translation>Der letzte Ordner wird noch geöffnet – versuche es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Still moving the library to the last folder — try again in a moment.</source>
        <translation>Die Bibliothek wird noch in den letzten Ordner verschoben – versuche es gleich noch einmal.</translation>
    </message>
    <message>
        <source>That folder could not be remembered. Copy it into the app&apos;s own folder instead: %1.</source>
        <translation>Dieser Ordner konnte nicht gespeichert werden. Kopiere ihn stattdessen in den eigenen Ordner der App: %1.</translation>
    </message>
    <message>
        <source>%1 library folders are waiting — choose one.</source>
        <translation>%1 Bibliotheksordner warten – wähle einen.</translation>
    </message>
    <message>
        <source>Nothing here yet. A lesson fetched in Discover lands in this folder, and one copied into it from Files is read in place.</source>
        <translation>Hier ist noch nichts. Eine in „Entdecken“ geladene Lektion landet in diesem Ordner, und eine aus dem Dateimanager hineinkopierte wird an Ort und Stelle gelesen.</translation>
    </message>
    <message>
        <source>No lessons found. Point the app at the folder that holds Courses, Videos and Commentaries.</source>
        <translation>Keine Lektionen gefunden. Zeige der App den Ordner, der Kurse, Videos und Kommentare enthält.</translation>
    </message>
    <message>
        <source>Left the library where it was.</source>
        <translation>Die Bibliothek bleibt, wo sie war.</translation>
    </message>
    <message>
        <source>%1 is not available — connect the drive, or choose another folder.</source>
        <translation>%1 ist nicht verfügbar – schließe das Laufwerk an oder wähle einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>orvelle::LiveActivityReport</name>
    <message>
        <source>The widget that draws the card is missing from this build — reinstall the app.</source>
        <translation>Das Widget, das die Karte zeichnet, fehlt in dieser Version – installiere die App neu.</translation>
    </message>
    <message>
        <source>The card&apos;s widget does not match the checksums of its manifest, so %1 will not load it — reinstall the app.</source>
        <translation>Das Widget der Karte passt nicht zu den Prüfsummen seines Manifests, daher lädt %1 es nicht – installiere die App neu.</translation>
    </message>
    <message>
        <source>The card&apos;s widget calls itself %1, which is not this app&apos;s — %2 ignores it.</source>
        <translation>Das Widget der Karte nennt sich %1, das ist nicht das dieser App – %2 ignoriert es.</translation>
    </message>
    <message>
        <source>%1 refused the card: %2</source>
        <translation>%1 hat die Karte abgelehnt: %2</translation>
    </message>
    <message>
        <source>The card host does not answer (it may be stopped), so no card can be drawn now.</source>
        <translation>Der Kartendienst antwortet nicht (vielleicht ist er beendet), daher kann gerade keine Karte gezeichnet werden.</translation>
    </message>
    <message>
        <source>Everything the card needs is in place — it appears when a download starts.</source>
        <translation>Alles, was die Karte braucht, ist vorhanden – sie erscheint, sobald ein Download beginnt.</translation>
    </message>
    <message>
        <source>Cards allowed: </source>
        <translation>Karten erlaubt: </translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Cards live: </source>
        <translation>Aktive Karten: </translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Widget: </source>
        <translation>Widget: </translation>
    </message>
    <message>
        <source>installed</source>
        <translation>installiert</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>fehlt</translation>
    </message>
    <message>
        <source>, verified</source>
        <translation>, geprüft</translation>
    </message>
    <message>
        <source>, not verified</source>
        <translation>, nicht geprüft</translation>
    </message>
    <message>
        <source>Widget id: </source>
        <translation>Widget-ID: </translation>
    </message>
    <message>
        <source>Widget version: </source>
        <translation>Widget-Version: </translation>
    </message>
    <message>
        <source>App id: </source>
        <translation>App-ID: </translation>
    </message>
    <message>
        <source>System: </source>
        <translation>System: </translation>
    </message>
    <message>
        <source>Last refusal: </source>
        <translation>Letzte Ablehnung: </translation>
    </message>
</context>
<context>
    <name>orvelle::MpvPlayer</name>
    <message>
        <source>the player could not be started</source>
        <translation>der Player konnte nicht gestartet werden</translation>
    </message>
</context>
<context>
    <name>orvelle::OrvelleLocalApp</name>
    <message>
        <source>1 lesson is left.</source>
        <translation>1 Lektion ist noch übrig.</translation>
    </message>
    <message>
        <source>%1 lessons are left.</source>
        <translation>%1 Lektionen sind noch übrig.</translation>
    </message>
    <message>
        <source>Downloads go on in the background</source>
        <translation>Downloads laufen im Hintergrund weiter</translation>
    </message>
    <message>
        <source>%1 Open Orvelle Local again to see them; it closes when they are done.</source>
        <translation>%1 Öffne Orvelle Local erneut, um sie zu sehen; die App schließt sich, wenn sie fertig sind.</translation>
    </message>
</context>
<context>
    <name>orvelle::PlatformWords</name>
    <message>
        <source>Lessons live in the app&apos;s own folder — %1 — or in whichever folder you choose, a synced or network drive included. The app reads it in place: nothing is copied again by the app.</source>
        <translation>Lektionen liegen im eigenen Ordner der App – %1 – oder in einem Ordner deiner Wahl, auch auf einem synchronisierten oder Netzlaufwerk. Die App liest ihn an Ort und Stelle: Sie kopiert nichts ein zweites Mal.</translation>
    </message>
    <message>
        <source>mpv, with picture in picture, media keys and resume.</source>
        <translation>mpv, mit Bild im Bild, Medientasten und Fortsetzen.</translation>
    </message>
    <message>
        <source>Discover the catalogue and pull a course straight onto this computer.</source>
        <translation>Entdecke den Katalog und lade einen Kurs direkt auf diesen Computer.</translation>
    </message>
    <message>
        <source>Cloud or local</source>
        <translation>Cloud oder lokal</translation>
    </message>
    <message>
        <source>A folder on a synced or network drive is read the same way; a lesson is fetched only when you play it.</source>
        <translation>Ein Ordner auf einem synchronisierten oder Netzlaufwerk wird genauso gelesen; eine Lektion wird erst geholt, wenn du sie abspielst.</translation>
    </message>
    <message>
        <source>That lesson is only a cloud drive&apos;s placeholder on this computer. Let the drive bring it (or copy the lesson file into the folder), then try again.</source>
        <translation>Diese Lektion ist auf diesem Computer nur ein Platzhalter eines Cloud-Laufwerks. Lass das Laufwerk sie holen (oder kopiere die Lektionsdatei in den Ordner) und versuche es dann erneut.</translation>
    </message>
    <message>
        <source>Wherever the downloader wrote its folder — a synced drive, another disk, another app&apos;s folder. The app reads it in place and remembers it, and moves the lessons already on %1 into the folder you pick, so the app keeps one library instead of two.</source>
        <translation>Wo auch immer der Downloader seinen Ordner angelegt hat – auf einem synchronisierten Laufwerk, einer anderen Festplatte, im Ordner einer anderen App. Die App liest ihn an Ort und Stelle, merkt ihn sich und verschiebt die Lektionen, die schon auf %1 liegen, in den gewählten Ordner, damit es eine Bibliothek statt zwei gibt.</translation>
    </message>
    <message>
        <source>Open your file manager and find the folder the downloader wrote to.</source>
        <translation>Öffne deinen Dateimanager und suche den Ordner, in den der Downloader geschrieben hat.</translation>
    </message>
    <message>
        <source>Right-click it, then choose Copy.</source>
        <translation>Klicke ihn mit der rechten Maustaste an und wähle „Kopieren“.</translation>
    </message>
    <message>
        <source>Go to %1 and choose Paste.</source>
        <translation>Gehe zu %1 und wähle „Einfügen“.</translation>
    </message>
    <message>
        <source>Come back here and click Scan again.</source>
        <translation>Komm hierher zurück und klicke auf „Erneut suchen“.</translation>
    </message>
    <message>
        <source>Some desktops refuse the folder dialog outright. Copying puts the folder where the app is always allowed to read it.</source>
        <translation>Manche Desktops verweigern den Ordnerdialog ganz. Durch das Kopieren liegt der Ordner dort, wo die App ihn immer lesen darf.</translation>
    </message>
    <message>
        <source>What the folder you picked turned out to be, and how long it took to read. A slow pick is a folder a network or synced drive is still fetching.</source>
        <translation>Was der gewählte Ordner tatsächlich war und wie lange das Lesen gedauert hat. Eine langsame Auswahl ist ein Ordner, den ein Netz- oder synchronisiertes Laufwerk noch holt.</translation>
    </message>
    <message>
        <source>The ways this desktop has of opening a folder dialog, each tried. The folder button uses the first one marked ✓.</source>
        <translation>Die Wege, auf denen dieser Desktop einen Ordnerdialog öffnen kann, jeder ausprobiert. Die Ordnerschaltfläche nimmt den ersten mit ✓.</translation>
    </message>
    <message>
        <source>Download cards are off — the card host cannot be started on this desktop.</source>
        <translation>Download-Karten sind aus – der Kartendienst kann auf diesem Desktop nicht gestartet werden.</translation>
    </message>
    <message>
        <source>One card is live — it should be at the corner of the screen and in the tray.</source>
        <translation>Eine Karte ist aktiv – sie sollte in der Bildschirmecke und im Systembereich der Kontrollleiste zu sehen sein.</translation>
    </message>
    <message>
        <source>%1 cards are live — they should be at the corner of the screen.</source>
        <translation>%1 Karten sind aktiv – sie sollten in der Bildschirmecke zu sehen sein.</translation>
    </message>
    <message>
        <source>The app downloads into %1 unless another folder is chosen — a synced folder, another drive, another app&apos;s folder. Choosing one moves the lessons already on %2 into it.</source>
        <translation>Die App speichert Downloads in %1, sofern kein anderer Ordner gewählt ist – ein synchronisierter Ordner, ein anderes Laufwerk, der Ordner einer anderen App. Wird einer gewählt, werden die Lektionen, die schon auf %2 liegen, dorthin verschoben.</translation>
    </message>
    <message>
        <source>Discover fetches the site&apos;s own catalogue and pulls a lesson straight onto %1; it lands in the folder above, in the same Courses, Videos and Commentaries layout the desktop build writes.</source>
        <translation>„Entdecken“ holt den Katalog der Seite und speichert eine Lektion direkt auf %1; sie landet im Ordner oben, im selben Aufbau aus Kursen, Videos und Kommentaren, den auch die Desktop-Version schreibt.</translation>
    </message>
    <message>
        <source>The download card is drawn by a plug-in of this app in a window of its own, so when it does not appear there is nothing to see in the app. This says which link is missing; the button asks for a card immediately and reports what the desktop answered.

If a card is live here but nothing is at the corner of the screen, run orvelle-card --check: the same plug-in draws both, so a check that shows nothing means the plug-in never loaded at all — which is the installer&apos;s job, not the app&apos;s.</source>
        <translation>Die Download-Karte wird von einem Plug-in dieser App in einem eigenen Fenster gezeichnet; erscheint sie nicht, gibt es in der App nichts zu sehen. Hier steht, welches Glied fehlt; die Schaltfläche fordert sofort eine Karte an und meldet, was der Desktop geantwortet hat.

Ist hier eine Karte aktiv, aber in der Bildschirmecke nichts zu sehen, führe orvelle-card --check aus: Dasselbe Plug-in zeichnet beides, eine Prüfung, die nichts zeigt, heißt also, dass das Plug-in nie geladen wurde – das ist Sache des Installationsprogramms, nicht der App.</translation>
    </message>
    <message>
        <source>Reads the chosen folder in place. A lesson held in a cloud drive&apos;s folder is read only when you play it; nothing is uploaded and there are no accounts.</source>
        <translation>Liest den gewählten Ordner an Ort und Stelle. Eine Lektion im Ordner eines Cloud-Laufwerks wird erst gelesen, wenn du sie abspielst; nichts wird hochgeladen, und es gibt keine Konten.</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>diesem Computer</translation>
    </message>
    <message>
        <source>Videos › Orvelle Local</source>
        <translation>Videos › Orvelle Local</translation>
    </message>
    <message>
        <source>Synced drive</source>
        <translation>Synchronisiertes Laufwerk</translation>
    </message>
    <message>
        <source>%1 in your home folder</source>
        <translation>%1 in deinem Home-Ordner</translation>
    </message>
</context>
<context>
    <name>orvelle::PlaybackSession</name>
    <message>
        <source>The lesson&apos;s file is no longer there.</source>
        <translation>Die Datei der Lektion ist nicht mehr da.</translation>
    </message>
    <message>
        <source>This file is not a video the player can read.</source>
        <translation>Diese Datei ist kein Video, das der Player lesen kann.</translation>
    </message>
</context>
<context>
    <name>orvelle::PlayerHud</name>
    <message>
        <source>%1s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>orvelle::PlayerQueueSummary</name>
    <message>
        <source>Watched · %1</source>
        <translation>Gesehen · %1</translation>
    </message>
    <message>
        <source>Watched %1% · %2</source>
        <translation>%1 % gesehen · %2</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>orvelle::PlayerViewModel</name>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <source>Looking for TVs…</source>
        <translation>Suche nach Fernsehern …</translation>
    </message>
    <message>
        <source>No TV or media player answered</source>
        <translation>Kein Fernseher und kein Mediaplayer hat geantwortet</translation>
    </message>
    <message>
        <source>Connecting to %1…</source>
        <translation>Verbindung mit %1 …</translation>
    </message>
    <message>
        <source>Playback speed, normal</source>
        <translation>Wiedergabegeschwindigkeit, normal</translation>
    </message>
    <message>
        <source>Playback speed, %1 times</source>
        <translation>Wiedergabegeschwindigkeit, %1-fach</translation>
    </message>
</context>
<context>
    <name>orvelle::QueueOwner</name>
    <message>
        <source>The download queue cannot be opened (%1).</source>
        <translation>Die Download-Warteschlange kann nicht geöffnet werden (%1).</translation>
    </message>
    <message>
        <source>The download queue is run by %1; stop it (Ctrl-C pauses a download) or wait for it to finish.</source>
        <translation>Die Download-Warteschlange wird von %1 ausgeführt; beende es (Strg+C pausiert einen Download) oder warte, bis es fertig ist.</translation>
    </message>
    <message>
        <source>another process</source>
        <translation>einem anderen Prozess</translation>
    </message>
</context>
<context>
    <name>orvelle::QueueRun</name>
    <message>
        <source>1 lesson downloaded</source>
        <translation>1 Lektion heruntergeladen</translation>
    </message>
    <message>
        <source>%1 lessons downloaded</source>
        <translation>%1 Lektionen heruntergeladen</translation>
    </message>
    <message>
        <source>The download failed.</source>
        <translation>Der Download ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>1 other lesson failed too.</source>
        <translation>1 weitere Lektion ist ebenfalls fehlgeschlagen.</translation>
    </message>
    <message>
        <source>%1 other lessons failed too.</source>
        <translation>%1 weitere Lektionen sind ebenfalls fehlgeschlagen.</translation>
    </message>
    <message>
        <source>“%1” could not be downloaded</source>
        <translation>„%1“ konnte nicht heruntergeladen werden</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
</context>
<context>
    <name>orvelle::RootViewModel</name>
    <message>
        <source>Orvelle Local</source>
        <translation>Orvelle Local</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>%1 wird gelesen …</translation>
    </message>
    <message>
        <source>Waiting for the current download…</source>
        <translation>Warte auf den laufenden Download …</translation>
    </message>
    <message>
        <source>Moving your downloads…</source>
        <translation>Deine Downloads werden verschoben …</translation>
    </message>
    <message>
        <source>Moving %1 of %2…</source>
        <translation>%1 von %2 wird verschoben …</translation>
    </message>
    <message>
        <source>Move the 1 lesson of %1 into %2?</source>
        <translation>Die 1 Lektion aus %1 nach %2 verschieben?</translation>
    </message>
    <message>
        <source>Move the %1 lessons of %2 into %3?</source>
        <translation>Die %1 Lektionen aus %2 nach %3 verschieben?</translation>
    </message>
    <message>
        <source>Native playback</source>
        <translation>Eigene Wiedergabe</translation>
    </message>
    <message>
        <source>Download in the app</source>
        <translation>Download in der App</translation>
    </message>
    <message>
        <source>Last folder: %1</source>
        <translation>Letzter Ordner: %1</translation>
    </message>
</context>
<context>
    <name>orvelle::RowState</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>In der Warteschlange</translation>
    </message>
    <message>
        <source>Finishing</source>
        <translation>Wird abgeschlossen</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>Auf dem Gerät</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>orvelle::SettingsViewModel</name>
    <message>
        <source>Moving</source>
        <translation>Wird verschoben</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Wird gelesen</translation>
    </message>
    <message>
        <source>tier %1</source>
        <translation>Stufe %1</translation>
    </message>
    <message>
        <source>What the queue did while the window was closed: the system hands over a part, the app writes one line here. A download that stops in the background stops on one of these lines.</source>
        <translation>Was die Warteschlange getan hat, während das Fenster geschlossen war: Das System übergibt einen Teil, die App schreibt hier eine Zeile. Ein Download, der im Hintergrund stehen bleibt, bleibt bei einer dieser Zeilen stehen.</translation>
    </message>
    <message>
        <source>Only the last %1 lines are listed; Copy logs above puts all %2 on the clipboard, with the queue&apos;s current state and the download card&apos;s facts below, so nothing has to be read off a scrolling screen.</source>
        <translation>Nur die letzten %1 Zeilen werden angezeigt; „Protokolle kopieren“ oben legt alle %2 in die Zwischenablage, zusammen mit dem aktuellen Stand der Warteschlange und den Angaben zur Download-Karte unten, damit nichts von einem scrollenden Bildschirm abgelesen werden muss.</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>Copied %1 lines to the clipboard.</source>
        <translation>%1 Zeilen in die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>On %1</source>
        <translation>Auf %1</translation>
    </message>
</context>
<context>
    <name>orvelle::ShareDialog</name>
    <message>
        <source>%1 file</source>
        <translation>%1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>Share “%1”</source>
        <translation>„%1“ teilen</translation>
    </message>
    <message>
        <source>Share %1</source>
        <translation>%1 teilen</translation>
    </message>
    <message>
        <source>Saved %1 in %2.</source>
        <translation>%1 in %2 gespeichert.</translation>
    </message>
    <message>
        <source>%1 could not be saved.</source>
        <translation>%1 konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>No folder chooser could open: %1.</source>
        <translation>Keine Ordnerauswahl ließ sich öffnen: %1.</translation>
    </message>
    <message>
        <source>The file&apos;s path is on the clipboard.</source>
        <translation>Der Pfad der Datei liegt in der Zwischenablage.</translation>
    </message>
    <message>
        <source>The paths are on the clipboard.</source>
        <translation>Die Pfade liegen in der Zwischenablage.</translation>
    </message>
</context>
<context>
    <name>orvelle::SystemAssertions</name>
    <message>
        <source>Downloading lessons (%1)</source>
        <translation>Lektionen werden heruntergeladen (%1)</translation>
    </message>
</context>
<context>
    <name>orvelle::TSDemuxer</name>
    <message>
        <source>That file could not be read.</source>
        <translation>Diese Datei konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>orvelle::TSRemux</name>
    <message>
        <source>The MP4 could not be written: %1</source>
        <translation>Die MP4-Datei konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>That file does not hold a video track this app can read.</source>
        <translation>Diese Datei enthält keine Videospur, die diese App lesen kann.</translation>
    </message>
    <message>
        <source>The lesson&apos;s video cannot be repackaged.</source>
        <translation>Das Video der Lektion kann nicht umgepackt werden.</translation>
    </message>
    <message>
        <source>The lesson&apos;s sound cannot be repackaged.</source>
        <translation>Der Ton der Lektion kann nicht umgepackt werden.</translation>
    </message>
    <message>
        <source>The export was stopped.</source>
        <translation>Der Export wurde angehalten.</translation>
    </message>
</context>
<context>
    <name>orvelle::WidgetManifest</name>
    <message>
        <source>no widget plug-in in %1</source>
        <translation>kein Widget-Plug-in in %1</translation>
    </message>
    <message>
        <source>the manifest is incomplete</source>
        <translation>das Manifest ist unvollständig</translation>
    </message>
    <message>
        <source>%1 is not in the manifest</source>
        <translation>%1 steht nicht im Manifest</translation>
    </message>
    <message>
        <source>%1 does not match the manifest</source>
        <translation>%1 passt nicht zum Manifest</translation>
    </message>
</context>
<context>
    <name>orvelle::widget::Brand</name>
    <message>
        <source>1 lesson left</source>
        <translation>Noch 1 Lektion</translation>
    </message>
    <message>
        <source>%1 lessons left</source>
        <translation>Noch %1 Lektionen</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>orvelle::widget::OrvelleLocalWidget</name>
    <message>
        <source>Extension check</source>
        <translation>Erweiterungsprüfung</translation>
    </message>
    <message>
        <source>Confirms this app&apos;s widget extension loads — the same extension that draws the download card.</source>
        <translation>Bestätigt, dass die Widget-Erweiterung dieser App lädt – dieselbe Erweiterung, die die Download-Karte zeichnet.</translation>
    </message>
    <message>
        <source>Extension loaded</source>
        <translation>Erweiterung geladen</translation>
    </message>
    <message>
        <source>This is the extension the download card is drawn by.</source>
        <translation>Dies ist die Erweiterung, von der die Download-Karte gezeichnet wird.</translation>
    </message>
</context>
</TS>
