# Main window and its menu, the about box, the application's error handler,
# and the user-control pack wired to the menu.
list(APPEND APP_SOURCES
  application.cpp menurules.cpp menucatalog.cpp menuopen.cpp extrarights.cpp skin.cpp
  formrights.cpp screenrights.cpp frmsobre.cpp)
list(APPEND APP_LIBS platform_security)
list(APPEND APP_TESTS
  tests/menu_test.cpp tests/frmmenu_test.cpp tests/menulogin_test.cpp)
