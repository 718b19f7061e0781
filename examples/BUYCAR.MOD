KADRO 3+
Model "Buying a family car"
Convmode: Noconv
(
[ "Car" @0,0 "Which car to buy"
  use: pairwise
  conn( @1,0 @1,1 @1,2 @1,3 )
  dirwg( 0 0 0 0 )
  comp( 2 4 2 2 1 -2 )
]
[ "Price" @1,0 "Purchase price"
  use: pairwise
  conn( @2,0 @2,1 @2,2 )
  dirwg( 0 0 0 )
  comp( 3 5 2 )
]
[ "Safety" @1,1 "Crash tests, assistance systems"
  use: pairwise
  conn( @2,0 @2,1 @2,2 )
  dirwg( 0 0 0 )
  comp( -3 -2 2 )
]
[ "Comfort" @1,2 "Room, seats, noise"
  use: pairwise
  conn( @2,0 @2,1 @2,2 )
  dirwg( 0 0 0 )
  comp( -4 -2 2 )
]
[ "RunCosts" @1,3 "Fuel, insurance, service per year"
  use: pairwise
  conn( @2,0 @2,1 @2,2 )
  dirwg( 0 0 0 )
  comp( 2 -3 -5 )
]
[ "Compact" @2,0 "Small petrol hatchback"
  use: undef
]
[ "Estate" @2,1 "Diesel estate car"
  use: undef
]
[ "Hybrid" @2,2 "Mid-size hybrid"
  use: undef
]
)
cmpscale( 9 8 7 6 5 4 3 2 1 )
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
