#pragma once

// The little state that outlives a scene. Main thread only.

extern int LEVEL;
extern int LSCENENO;
extern int MUSIC;
extern int MULTILANGNO;
extern bool IPhone5;
extern int BtnPosI5;
extern int ToolPosI5;
extern bool ISREWARDLOADED;
extern bool REMOVE_AD_FLAG;
extern bool LVLVIDCHK[25];

// Process-start values again (tests and the autoplay's fresh runs).
void resetGameState();
