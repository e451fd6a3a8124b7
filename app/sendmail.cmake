# The report e-mail; its tests reuse the mail layer's SMTP sink.
list(APPEND APP_SOURCES sendmailfiles.cpp sendmailmessage.cpp companymail.cpp frmsendmail.cpp)
list(APPEND APP_LIBS platform_report platform_mail)
list(APPEND APP_TESTS tests/frmsendmail_test.cpp ${PROJECT_SOURCE_DIR}/platform/mail/tests/smtpsink.cpp)
list(APPEND APP_TEST_LIBS Qt6::Network)
