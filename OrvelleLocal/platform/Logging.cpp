#include "Logging.h"

Q_LOGGING_CATEGORY(lcApp, "orvelle.app")
Q_LOGGING_CATEGORY(lcLibrary, "orvelle.library")
Q_LOGGING_CATEGORY(lcCatalogue, "orvelle.catalogue")
Q_LOGGING_CATEGORY(lcPlanning, "orvelle.planning")
Q_LOGGING_CATEGORY(lcDownloads, "orvelle.downloads")
Q_LOGGING_CATEGORY(lcBackground, "orvelle.background")
Q_LOGGING_CATEGORY(lcMedia, "orvelle.media")
Q_LOGGING_CATEGORY(lcCard, "orvelle.card")
Q_LOGGING_CATEGORY(lcPlayback, "orvelle.playback")
Q_LOGGING_CATEGORY(lcPlatform, "orvelle.platform")
