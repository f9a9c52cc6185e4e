# Parsing Qt's headers is most of what a build spends: a file of ours compiles in a fraction of
# the time it takes to read the Qt headers it includes, and a test's <QtTest> alone brings all of
# QtCore. So two precompiled headers serve every target of the client: one of the Qt headers the
# program's files include, and one that adds the test module for the tests and their kits. Each
# is made once, by a small target of its own, and every other target reuses it. A precompiled
# header is hundreds of megabytes, which is why there are two in all and not one per target.
#
# The compilers take a precompiled header only where the macros it reads are defined alike;
# GCC falls back to the text otherwise and says so with -Winvalid-pch, which CMake turns on.
#
# With ccache, a compile that uses a precompiled header is cached only with the sloppiness
# below; the build sets it for ccache itself. Without it ccache runs the compiler, so the
# result is right either way.

# The Qt and standard headers that two or more of the program's files include.
set(quorvel_program_headers
  <QAbstractButton> <QAbstractItemDelegate> <QAbstractListModel> <QAbstractTextDocumentLayout>
  <QApplication> <QButtonGroup> <QByteArray> <QByteArrayView> <QColor> <QComboBox>
  <QCoreApplication> <QDateTime> <QDir> <QEasingCurve> <QElapsedTimer> <QEvent> <QFile> <QFont>
  <QFrame> <QHBoxLayout> <QHash> <QImage> <QImageReader> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QJsonValue> <QKeyEvent> <QLabel> <QLayout> <QLineEdit> <QList> <QLocale>
  <QLoggingCategory> <QMouseEvent> <QObject> <QPaintEvent> <QPainter> <QPainterPath> <QPixmap>
  <QPixmapCache> <QPlainTextEdit> <QPointer> <QPushButton> <QRandomGenerator> <QRect>
  <QRegularExpression> <QRegularExpressionValidator> <QScrollArea> <QScrollBar> <QSet> <QSize>
  <QSlider> <QStandardPaths> <QString> <QStringList> <QTcpSocket> <QTextBlock> <QTextCursor>
  <QTextDocument> <QTextLayout> <QTimer> <QUrl> <QVBoxLayout> <QVariant> <QVariantList>
  <QVariantMap> <QVector> <QWidget>
  <algorithm> <functional> <memory> <optional>)

# What two or more tests include besides.
set(quorvel_test_headers
  <QtTest> <QSignalSpy> <QBuffer> <QClipboard> <QEventLoop> <QImageWriter> <QInputMethodEvent>
  <QProcess> <QScreen> <QSocketNotifier> <QTcpServer> <QTemporaryDir> <QTextEdit> <QTextStream>
  <QThreadPool> <QtEndian>)

# Qt's test module defines, for each test target, its source and build folders, which only
# QFINDTESTDATA reads (no test here does: they find their data by QUORVEL_SOURCE_DIR). Those
# macros differ from folder to folder and would refuse one shared header to all but one folder.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

if(QUORVEL_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # A clang precompiled header records its own time, which would miss the cache every time.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

# The two targets that make the headers: same Qt modules as the platform layer, under which
# every subsystem sits, so the same macros.
function(quorvel_precompiled_header_target name)
  set(source ${CMAKE_BINARY_DIR}/precompiled/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Only the precompiled header of ${name} is made here.\n")
  # Made only for the targets that use it: a build without tests makes no test header.
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Multimedia
                        Qt6Keychain::Qt6Keychain PkgConfig::SPEEX ZLIB::ZLIB ${ARGN})
endfunction()

# Whether `target` links Qt's test module, directly or through our own libraries.
function(quorvel_links_qt_test target out)
  set(pending ${target})
  set(seen)
  set(found FALSE)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL "Qt6::Test")
      set(found TRUE)
      break()
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link ${links} ${interface_links})
      if(link AND NOT link MATCHES "-NOTFOUND$")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Gives every target under `folder` that builds on the client's libraries the precompiled
# header that fits it: the test one where Qt's test module is linked, else the program's.
# Targets that link Qt alone (the picture generator, the bare window of the start-up bench, the
# pictures' resource) have other macros and keep their few files as they are.
function(quorvel_share_precompiled_headers folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR target MATCHES "^quorvel_(program|test)_pch$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links MATCHES "(^|;)quorvel_")
      continue()
    endif()
    quorvel_links_qt_test(${target} with_test)
    if(with_test)
      target_precompile_headers(${target} REUSE_FROM quorvel_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM quorvel_program_pch)
    endif()
    if(type STREQUAL "EXECUTABLE")
      # A program's classes are in its .cpp files, which include their own moc output, so the
      # file that gathers the rest is empty: loading the header for it costs seconds of nothing.
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    quorvel_share_precompiled_headers(${subfolder})
  endforeach()
endfunction()

if(QUORVEL_PCH)
  quorvel_precompiled_header_target(quorvel_program_pch)
  target_precompile_headers(quorvel_program_pch PRIVATE ${quorvel_program_headers})
  quorvel_precompiled_header_target(quorvel_test_pch Qt6::Test)
  target_precompile_headers(quorvel_test_pch PRIVATE ${quorvel_program_headers} ${quorvel_test_headers})
endif()
