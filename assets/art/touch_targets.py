"""What a child taps or picks is at least 64 x 64 on the screen. The rooms and menus squeeze
their layer to 0.8 across, so that is 80 wide and 64 high in the layer. A picture drawn
smaller keeps its drawing and gets a clear margin around it, which takes the touch; its
position stays. A piece and its placed twin grow alike, so placing it does not change its
size."""

MIN_W, MIN_H = 80, 64
WHY = "taps and picks need 64 x 64 on screen (80 wide under the 0.8 squeeze)"

TARGETS = (
    ["BathRoom_ToiletPzl%s%d.png" % (kind, k) for kind in "PU" for k in range(1, 5)]
    + ["BathRoom_TubPzl%s%d.png" % (kind, k) for kind in "PU" for k in range(1, 5)]
    + ["MirrorPart%s%d.png" % (kind, k) for kind in ("Tool", "Use") for k in range(1, 6)]
    + ["Kitchen_WinPzl%s4.png" % kind for kind in "PU"]
    + ["Garden_BenchWoodP1.png", "Garden_BenchWoodU1.png", "Garden_BenchWoodU3.png",
       "Garden_PlateP.png", "Garden_PlateU.png",
       "SW_NidP.png", "SW_NidU.png",
       "Mob_Tool.png", "Gym_PaintBrush.png",
       "WV_MachineButton.png",
       # sits on a level button and takes its taps
       "UI_VidBtn.png"]
)


def enlarge(pictures):
    for name in TARGETS:
        pictures[name].enlarge(MIN_W, MIN_H, WHY)
