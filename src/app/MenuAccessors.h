#pragma once

#include "ui/MenuModel.h"

// The program's one menu bar, built from MenuBarTable() on the first call.
MenuModel* MenuBarMain();

// Item accessors: each looks its item up by name in the application's menu bar
// at every call and gives nullptr when the bar holds no such item (or before the
// application object exists). Only the items that other code changes have one.
MenuModelItem* FileNewGame();
MenuModelItem* FileOpen();
MenuModelItem* FileClose();
MenuModelItem* EditUndo();
MenuModelItem* EditSelectAll();
MenuModelItem* EditFind();
MenuModelItem* FindNext();
MenuModelItem* FindPrevious();
MenuModelItem* SpeechStartSpeaking();
MenuModelItem* SpeechStopSpeaking();
MenuModelItem* EditPreferences();
MenuModelItem* ViewMenu();
MenuModelItem* ViewHideShowToolbar();
MenuModelItem* ViewToolbarView();
MenuModelItem* ToolbarViewIcons();
MenuModelItem* ToolbarViewIconsText();
MenuModelItem* ToolbarViewText();
MenuModelItem* ToolbarViewSmall();
MenuModelItem* ViewCustomizeToolbar();
MenuModelItem* MusicAbyss();
MenuModelItem* MusicAction();
MenuModelItem* MusicCityscape();
MenuModelItem* MusicCredits();
MenuModelItem* MusicDunes();
MenuModelItem* MusicRevov();
MenuModelItem* MusicSpooky();
MenuModelItem* VolumeQuiet();
MenuModelItem* VolumeNormal();
MenuModelItem* VolumeLoud();
MenuModelItem* MusicStop();
MenuModelItem* WindowMenu();
MenuModelItem* WindowMinimize();
MenuModelItem* WindowZoom();
MenuModelItem* WindowBringAlltoFront();
MenuModelItem* HelpMenu();
MenuModelItem* HelpHelp();
MenuModelItem* HelpReportaBug();
MenuModelItem* HelpDebugLog();
MenuModelItem* HelpReleaseNotes();
MenuModelItem* HelpAbout();
MenuModelItem* HelpTavrelDivider();
MenuModelItem* HelpTavrel();
MenuModelItem* HelpCheckForUpdates();
MenuModelItem* HelpDividerSection4();

// Attaches the application object's 21 menu handlers to their items by name
// (and the quit item to App::Quit). Runs once, after the App exists.
void _ApplicationAddMenuHandlers();
