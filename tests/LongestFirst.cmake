# Read by ctest after the discovered tests: the longest of them start first, so they do not
# end last alone. ctest orders by cost when it has no timings of its own yet, as in a fresh
# clone; the other long tests set their cost where they are added.
set_tests_properties(StoreKillTest.ProgressSurvivesKillsAtRandomMoments PROPERTIES COST 1000)
