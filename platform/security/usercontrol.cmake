# The user-control pack: login, users, profiles, rights, logged-in users,
# activity log, password change and the supervisor check.
list(APPEND PLATFORM_SECURITY_SOURCES
  ucpasswordhash.cpp uclogintrottle.cpp ucschema.cpp ucuserstore.cpp ucuserrules.cpp
  ucsessions.cpp ucactivitylog.cpp
  uctable.cpp uclistform.cpp uclogindialog.cpp ucpasswordprompt.cpp ucuserform.cpp ucrightsform.cpp
  ucusersform.cpp ucchangepasswordform.cpp
  usercontrol.cpp)
list(APPEND PLATFORM_SECURITY_LIBS platform_db platform_ui)
list(APPEND PLATFORM_SECURITY_TESTS
  tests/ucfixture.cpp tests/usercontrol_test.cpp tests/ucscreens_test.cpp tests/ucrules_test.cpp)
list(APPEND PLATFORM_SECURITY_TEST_LIBS platform_db platform_ui project_qt_test)
