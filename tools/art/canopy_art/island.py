"""The island's layout as the terrain needs it: where the levels' places are and the ways the
player takes between them (all on flat ground at height 0), the trails drawn as dirt paths,
the river's course, the swamp and the camp. Positions are x, z in metres (+z north, +x
east), taken from the gameplay scene and the walkthrough's order of each level's steps."""

# Each level's way from its spawn through its steps, in the walkthrough's order.
ROUTES = [
    [(-80, 0), (-80, -30), (-20, 16)],
    [(-40, 0), (-50, 20), (-50, 30), (-50, 40), (-34, 50), (-40, 85)],
    [(0, 0), (20, 60), (50, 30), (56, 36), (56, 24), (-20, 16)],
    [(40, 0), (60, -20), (72, -27), (118, -42), (122, -30), (118, -30)],
    [(80, 0), (70, 25), (50, 40), (30, 52), (-20, 58), (-8, 60), (8, 60), (0, 60), (0, 86)],
    [(-80, 40), (0, 84), (66, 100), (60, 104), (60, 113)],
    [(-40, 40), (-40, 22), (-28, 12), (-28, 2), (-28, -8), (-52, -8), (-52, 2), (-40, -30),
     (-70, -42), (-40, 46)],
    [(0, 40), (-18, 42), (-35, 56), (-45, 50), (-45, 54), (-77, 50), (60, 104), (60, 113)],
    [(40, 40), (88, 20), (93, 20), (106, 28), (106, 12), (100, 28), (100, 12)],
    [(80, 40), (-20, 15), (-60, 10), (-60, 100), (-50, 118), (30, 98), (80, 95), (112, 80),
     (100, 86)],
]

# Other places a level uses that no route passes: the shooters, the tribe, the runner's goal.
PLACES = [(40, 130), (80, 130), (-30, -4), (-33, 2), (-33, -10), (118, -30), (-80, 70),
          (85, -42), (95, -42), (85, -18), (95, -18), (-14, 70), (14, 70), (60, 110)]

# The trails drawn on the ground: a network between the level areas.
TRAILS = [
    [(-20, 18), (-50, 2), (-80, -30)],
    [(-20, 18), (-8, 40), (0, 58)],
    [(0, 82), (30, 92), (60, 103)],
    [(-20, 18), (20, 24), (50, 30), (86, 20)],
    [(50, 30), (55, 5), (60, -20), (90, -30), (122, -30)],
    [(-20, 18), (-40, 36), (-45, 50)],
    [(-45, 50), (-60, 62)],
    [(-60, 80), (-60, 100), (-20, 96), (0, 86)],
    [(60, 103), (85, 96), (108, 84)],
    [(-80, 0), (-80, 40)],
    [(-40, 0), (0, 0), (40, 0), (80, 0)],
    [(-40, 40), (0, 40), (40, 40), (80, 40)],
]

# Where the south half of the ground and every level's place lie: kept at height 0.
FLAT_SOUTH = (-200.0, -200.0, 200.0, 0.0)
FLAT_NORTH = (-135.0, 0.0, 160.0, 145.0)
# The square the ground's box covers (x and z from -200 to 200): the navigation mesh is baked
# over it, and the terrain in it never falls below the box's underside.
GROUND_HALF = 200.0
GROUND_BOTTOM = -0.95

# The river's course from its source in the western hills to the sea in the east; through
# the levels it runs straight along z 70, where its water zones are (x -105 to 105).
RIVER = [(-188, 58), (-160, 64), (-130, 69), (-105, 70), (105, 70), (125, 76), (160, 86),
         (205, 92), (250, 96), (300, 99)]
RIVER_HALF_WIDTH = 5.5
# The lagoon where level ten's "Failed" zone lies: the river opens out round it.
LAGOON = ((-82.0, 70.0), 13.0)
# The swamp of level four: two pools between the quicksand, mud round them.
SWAMP_POOLS = [((85.0, -30.0), (5.5, 5.0)), ((95.0, -30.0), (5.5, 5.0))]
SWAMP_MUD = (72.0, -48.0, 108.0, -12.0)
# Bare trodden ground round the camp, the ruins, the quarry and the temple's court.
CLEARINGS = [((-20, 20), 11.0), ((-80, -30), 9.0), ((53, 30), 9.0), ((100, 20), 13.0),
             ((-45, 55), 8.0), ((60, 107), 9.0)]

# The island's water levels: the river's surface over the flat ground, and the sea's.
RIVER_SURFACE = 0.22
SEA_LEVEL = -0.6
