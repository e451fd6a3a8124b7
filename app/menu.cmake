# Main window and its menu, the about box, the application's error handler.
list(APPEND APP_SOURCES
  application.cpp errorhandler.cpp menurules.cpp menucatalog.cpp menuopen.cpp extrarights.cpp skin.cpp
  frmsobre.cpp)
list(APPEND APP_TESTS
  tests/menu_test.cpp tests/errorhandler_test.cpp tests/frmmenu_test.cpp)
