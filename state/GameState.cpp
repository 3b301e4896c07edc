#include "state/GameState.h"

#include <algorithm>
#include <iterator>

int LEVEL = 0;
int LSCENENO = 1;
int MUSIC = 1;
int MULTILANGNO = 6;
bool IPhone5 = false;
int BtnPosI5 = 0;
int ToolPosI5 = 0;
bool ISREWARDLOADED = false;
bool REMOVE_AD_FLAG = false;
bool LVLVIDCHK[25] = {};

void resetGameState() {
    LEVEL = 0;
    LSCENENO = 1;
    MUSIC = 1;
    MULTILANGNO = 6;
    IPhone5 = false;
    BtnPosI5 = 0;
    ToolPosI5 = 0;
    ISREWARDLOADED = false;
    REMOVE_AD_FLAG = false;
    std::fill(std::begin(LVLVIDCHK), std::end(LVLVIDCHK), false);
}
