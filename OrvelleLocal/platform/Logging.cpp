#include "Logging.h"

// Debug output is opt-in: QT_LOGGING_RULES="orvelle.*.debug=true".
Q_LOGGING_CATEGORY(lcApp, "orvelle.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLibrary, "orvelle.library", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCatalogue, "orvelle.catalogue", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlanning, "orvelle.planning", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDownloads, "orvelle.downloads", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBackground, "orvelle.background", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMedia, "orvelle.media", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCard, "orvelle.card", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlayback, "orvelle.playback", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlatform, "orvelle.platform", QtInfoMsg)
