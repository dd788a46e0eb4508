tandrel_add_test_suite(TandrelIngredientTests
  Ingredient/ArrayVectorTest.cpp
  Ingredient/ElementTest.cpp
  Ingredient/ElementVectorTest.cpp
  Ingredient/SuperVectorTest.cpp
  Ingredient/Transformer2DTest.cpp
  Ingredient/TransformerTest.cpp
)
