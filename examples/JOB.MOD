KADRO 3+
Model "Choosing between three job offers"
Convmode: Noconv
(
[ "Job" @0,0 "Which offer to accept"
  use: direct
  conn( @1,0 @1,1 @1,2 @1,3 )
  dirwg( 40 25 15 20 )
  comp( 0 0 0 0 0 0 )
]
[ "Salary" @1,0 "Gross monthly salary"
  use: valfn
  conn( @2,0 @2,1 @2,2 )
  dirwg( 0 0 0 )
  comp( 0 0 0 )
  valfn[ up smooth-x 1point 0 0.4 0 2500 5000 0 1 "EUR/month" ]
]
[ "Commute" @1,1 "Door to door, one way"
  use: valfn
  conn( @2,0 @2,1 @2,2 )
  dirwg( 0 0 0 )
  comp( 0 0 0 )
  valfn[ down smooth-x 1point 0 0.4 0 5 90 0 1 "min" ]
]
[ "Holidays" @1,2 "Paid holidays a year"
  use: valfn
  conn( @2,0 @2,1 @2,2 )
  dirwg( 0 0 0 )
  comp( 0 0 0 )
  valfn[ up linear-x 3point 0.2 0.45 0.75 20 40 0 1 "days" ]
]
[ "Prospect" @1,3 "Career prospects, own judgement"
  use: valfn
  conn( @2,0 @2,1 @2,2 )
  dirwg( 0 0 0 )
  comp( 0 0 0 )
  valfn[ up smooth-y 1point 0 0.65 0 0 10 0 1 "points" ]
]
[ "City" @2,0 "Consultancy in the city centre"
  use: undef
  attrib( [ "Salary" 4200] [ "Commute" 55] [ "Holidays" 25] [ "Prospect" 8] )
]
[ "Suburb" @2,1 "Engineering firm in the suburbs"
  use: undef
  attrib( [ "Salary" 3600] [ "Commute" 25] [ "Holidays" 30] [ "Prospect" 6] )
]
[ "Hometown" @2,2 "Municipal office near home"
  use: undef
  attrib( [ "Salary" 3000] [ "Commute" 10] [ "Holidays" 38] [ "Prospect" 4] )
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
