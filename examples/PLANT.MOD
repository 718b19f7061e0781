KADRO 3+
Model "Site for a new plant"
Convmode: AHPVal
(
[ "Site" @0,0 "Where to build the plant"
  use: direct
  conn( @1,0 @1,1 @1,2 )
  dirwg( 0.5 0.3 0.2 )
  comp( 0 0 0 )
]
[ "Costs" @1,0 "Land, building and taxes"
  use: pairwise
  conn( @2,0 @2,1 @2,2 )
  dirwg( 0 0 0 )
  comp( -3 2 5 )
]
[ "Labour" @1,1 "Skilled workers available"
  use: pairwise
  conn( @2,0 @2,1 @2,2 )
  dirwg( 0 0 0 )
  comp( 4 2 -3 )
]
[ "Traffic" @1,2 "Road, rail and port connections"
  use: direct
  conn( @2,0 @2,1 @2,2 )
  dirwg( 2 5 3 )
  comp( 0 0 0 )
]
[ "North" @2,0 "Industrial park in the north"
  use: undef
]
[ "Harbour" @2,1 "Old dock area at the harbour"
  use: undef
]
[ "Valley" @2,2 "Green field in the river valley"
  use: undef
]
)
cmpscale( 9 5.66667 4 3 2.33333 1.85714 1.5 1.22222 1 )
cmptexts(
 "tasaveroinen       1 "
 "                   2 "
 "hieman dominoiva   3 "
 "                   4 "
 "selv„sti dominoiva 5 "
 "                   6 "
 "eritt„in dominoiva 7 "
 "                   8 "
 "t„ysin dominoiva   9 "
 "equally preferred   1"
 "                    2"
 "slightly preferred  3"
 "                    4"
 "strongly preferred  5"
 "                    6"
 "very strongly pref. 7"
 "                    8"
 "extremely preferred 9"
 "likv„rdig          1 "
 "                   2 "
 "n†got dominerande  3 "
 "                   4 "
 "dominerande        5 "
 "                   6 "
 "mycket dominerande 7 "
 "                   8 "
 "totalt dominerande 9 "
)
