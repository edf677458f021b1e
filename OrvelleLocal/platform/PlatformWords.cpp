#include "PlatformWords.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace orvelle {

QString PlatformWords::systemName()
{
    // Asked of the operating system at run time, so the wording differs between systems and should
    // not be compared against fixed text.
    return QSysInfo::prettyProductName();
}

QString PlatformWords::welcomeIntro()
{
    return QCoreApplication::translate(
               "orvelle::PlatformWords",
               "Lessons live in the app's own folder \u2014 %1 \u2014 or in whichever folder you choose, a synced or "
               "network drive included. The app reads it in place: nothing is copied again by the app.")
        .arg(ownFolderPlace());
}

QString PlatformWords::playbackLine()
{
    return QCoreApplication::translate("orvelle::PlatformWords", "mpv, with picture in picture, media keys and resume.");
}

QString PlatformWords::downloadLine()
{
    return QCoreApplication::translate("orvelle::PlatformWords", "Discover the catalogue and pull a course straight onto this computer.");
}

QString PlatformWords::cloudTitle()
{
    return QCoreApplication::translate("orvelle::PlatformWords", "Cloud or local");
}

QString PlatformWords::cloudLine()
{
    return QCoreApplication::translate(
        "orvelle::PlatformWords", "A folder on a synced or network drive is read the same way; a lesson is fetched only when you play it.");
}

QString PlatformWords::cloudLessonMissing()
{
    return QCoreApplication::translate(
        "orvelle::PlatformWords",
        "That lesson is only a cloud drive's placeholder on this computer. Let the drive bring it (or copy the lesson "
        "file into the folder), then try again.");
}

QString PlatformWords::anyFolderFooter()
{
    return QCoreApplication::translate(
               "orvelle::PlatformWords",
               "Wherever the downloader wrote its folder \u2014 a synced drive, another disk, another app's folder. The app reads it "
               "in place and remembers it, and moves the lessons already on %1 into the folder you pick, so the app keeps one "
               "library instead of two.")
        .arg(thisDevice());
}

QString PlatformWords::copySteps(int step)
{
    switch (step) {
    case 1:
        return QCoreApplication::translate("orvelle::PlatformWords", "Open your file manager and find the folder the downloader wrote to.");
    case 2:
        return QCoreApplication::translate("orvelle::PlatformWords", "Right-click it, then choose Copy.");
    case 3:
        return QCoreApplication::translate("orvelle::PlatformWords", "Go to %1 and choose Paste.").arg(ownFolder());
    case 4:
        return QCoreApplication::translate("orvelle::PlatformWords", "Come back here and click Scan again.");
    default:
        return {};
    }
}

QString PlatformWords::copyStepsFooter()
{
    return QCoreApplication::translate(
        "orvelle::PlatformWords",
        "Some desktops refuse the folder dialog outright. Copying puts the folder where the app is always allowed to read it.");
}

QString PlatformWords::lastPickFooter()
{
    return QCoreApplication::translate(
        "orvelle::PlatformWords",
        "What the folder you picked turned out to be, and how long it took to read. A slow pick is a folder a network or "
        "synced drive is still fetching.");
}

QString PlatformWords::diagnosticsFooter()
{
    return QCoreApplication::translate(
        "orvelle::PlatformWords",
        "The ways this desktop has of opening a folder dialog, each tried. The folder button uses the first one marked "
        "\u2713.");
}

QString PlatformWords::cardsOff()
{
    return QCoreApplication::translate("orvelle::PlatformWords",
                                       "Download cards are off \u2014 the card host cannot be started on this desktop.");
}

QString PlatformWords::cardsLive(qsizetype count)
{
    return count == 1 ? QCoreApplication::translate("orvelle::PlatformWords",
                                                    "One card is live \u2014 it should be at the corner of the screen and in the tray.")
                      : QCoreApplication::translate("orvelle::PlatformWords",
                                                    "%1 cards are live \u2014 they should be at the corner of the screen.")
                            .arg(count);
}

QString PlatformWords::settingsFolderFooter()
{
    return QCoreApplication::translate("orvelle::PlatformWords",
                                       "The app downloads into %1 unless another folder is chosen \u2014 a synced folder, another "
                                       "drive, another app's folder. Choosing one moves the lessons already on %2 into it.")
        .arg(ownFolderPlace(), thisDevice());
}

QString PlatformWords::settingsDownloadsFooter()
{
    return QCoreApplication::translate(
               "orvelle::PlatformWords",
               "Discover fetches the site's own catalogue and pulls a lesson straight onto %1; it lands in the folder "
               "above, in the same Courses, Videos and Commentaries layout the desktop build writes.")
        .arg(thisDevice());
}

QString PlatformWords::settingsCardFooter()
{
    return QCoreApplication::translate(
        "orvelle::PlatformWords", "The download card is drawn by a plug-in of this app in a window of its own, so when it does not appear "
                                  "there is nothing to see in the app. This says which link is missing; the button asks for a card "
                                  "immediately and reports what the desktop answered.\n\n"
                                  "If a card is live here but nothing is at the corner of the screen, run orvelle-card --check: the same "
                                  "plug-in draws both, so a check that shows nothing means the plug-in never loaded at all \u2014 which is "
                                  "the installer's job, not the app's.");
}

QString PlatformWords::settingsAbout()
{
    return QCoreApplication::translate(
        "orvelle::PlatformWords",
        "Reads the chosen folder in place. A lesson held in a cloud drive's folder is read only when you play it; "
        "nothing is uploaded and there are no accounts.");
}

} // namespace orvelle
