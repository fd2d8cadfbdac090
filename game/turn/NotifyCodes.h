// Notification codes of the main map's animation queue. The game's processes
// append them and the map's notification records act on them, so both take
// them from here.
#pragma once

enum AnimeNotifyCode : int {
    kNotifyExecutionBanner = 0,
    kNotifyDate = 1,
    kNotifyFieldOrdersDone = 2, // the field-order runner has started
    kNotifyUnitStep = 3, // the view advances the unit pictures for ten ticks
    kNotifyDailyPassStart = 4,
    kNotifyDailyPassEnd = 5,
    kNotifyMarker6 = 6,
    kNotifyYield = 7, // playing stops for the current tick
    kNotifyCenterOn = 8,
    kNotifyMovie = 9,
    kNotifyMusic = 10,
    kNotifySoundHold = 11,
    kNotifyOverviewRebuild = 12,
    kNotifyChronicle = 13,
    // The battle scene's phase markers and the end of its sub-list.
    kNotifyBattle14 = 14,
    kNotifyBattle15 = 15,
    kNotifyBattle16 = 16,
    kNotifyBattle17 = 17,
    kNotifyBattle18 = 18,
    kNotifyBattleEnd = 19,
};
