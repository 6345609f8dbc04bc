// The renderer tests run in this page itself: no child under Xvfb, as on the desktop.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() { ENV.GS_GL_TEST_CHILD = '1'; });
