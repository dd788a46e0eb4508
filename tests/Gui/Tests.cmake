# tandrel_add_test_suite(TandrelGuiTests
# )
