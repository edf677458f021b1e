#pragma once

#include <QCoreApplication>
#include <QString>

namespace orvelle {

// The words of the app's texts that name the platform or its features, as a desktop user finds
// them. Every text that the phone design words for its own platform is reworded here, and only here.
struct PlatformWords
{
    // The device inside a sentence: "lessons on this computer", "leaves this computer".
    static QString thisDevice() { return QCoreApplication::translate("orvelle::PlatformWords", "this computer"); }
    // The app's own library folder as the file manager shows it.
    static QString ownFolder() { return QCoreApplication::translate("orvelle::PlatformWords", "Videos \u203a Orvelle Local"); }
    // A folder of a drive that syncs with the network (a cloud drive, a network share).
    static QString cloudDrive() { return QCoreApplication::translate("orvelle::PlatformWords", "Synced drive"); }
    // Where the own folder is, after its name: "Videos › Orvelle Local in your home folder".
    static QString ownFolderPlace()
    {
        return QCoreApplication::translate("orvelle::PlatformWords", "%1 in your home folder").arg(ownFolder());
    }
    // The running system's name, where diagnostics name it.
    static QString systemName();

    // The welcome screen.
    static QString welcomeIntro();
    static QString playbackLine();
    static QString downloadLine();
    static QString cloudTitle();
    static QString cloudLine();

    // The player, for a lesson that is only a cloud drive's placeholder here.
    static QString cloudLessonMissing();

    // The download card's diagnosis: cards switched off, and cards that are live.
    static QString cardsOff();
    static QString cardsLive(qsizetype count);

    // The settings sheet's footers.
    static QString settingsFolderFooter();
    static QString settingsDownloadsFooter();
    static QString settingsCardFooter();
    static QString settingsAbout();

    // The library location sheet.
    static QString anyFolderFooter();
    static QString copySteps(int step);
    static QString copyStepsFooter();
    static QString lastPickFooter();
    static QString diagnosticsFooter();
};

} // namespace orvelle
