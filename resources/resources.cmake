# Every SVG picture in resources/ is compiled in, reachable as ":/<file name>".
file(GLOB CARDENO_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.svg)
qt_add_resources(cardeno_ui cardeno_pictures PREFIX "/" BASE ${PROJECT_SOURCE_DIR}/resources FILES ${CARDENO_PICTURES})
