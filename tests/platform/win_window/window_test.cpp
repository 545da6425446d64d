// The one window: virtual for the null back end, an SDL window (with or without OpenGL) for gl.
#include "hub_fixture.h"

namespace {

using plat::win::GetWindow;

TEST_F(HubTest, VirtualWindowIsActiveAndHasAHandle) {
  plat::win::Window& w = GetWindow();
  EXPECT_NE(w.GetHandle(), nullptr);
  EXPECT_TRUE(w.IsActive());
  w.OpenVirtual(1024, 768, "Game", true);
  EXPECT_TRUE(w.IsOpen());
  EXPECT_EQ(w.GetSDLWindow(), nullptr);
  EXPECT_EQ(w.GetWidth(), 1024);
  EXPECT_EQ(w.GetHeight(), 768);
  EXPECT_TRUE(w.IsFullscreen());
  EXPECT_EQ(w.GetTitle(), "Game");
  int dw = 0, dh = 0;
  w.GetDrawableSize(dw, dh);
  EXPECT_EQ(dw, 1024);
  EXPECT_EQ(dh, 768);
  // A test may take the focus away.
  plat::win::SetFocus(false);
  EXPECT_FALSE(w.IsActive());
}

TEST_F(HubTest, SdlWindowOpensReconfiguresAndCloses) {
  plat::win::Window& w = GetWindow();
  ASSERT_TRUE(w.Open(320, 240, "First", false, false));
  SDL_Window* sdl = w.GetSDLWindow();
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(w.GetGLContext(), nullptr);
  EXPECT_TRUE(w.IsActive());
  EXPECT_EQ(w.GetWidth(), 320);

  ASSERT_TRUE(w.Open(400, 300, "Second", false, false));
  EXPECT_EQ(w.GetSDLWindow(), sdl);  // reconfigured, not recreated
  EXPECT_EQ(w.GetTitle(), "Second");
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Second");
  int sw = 0, sh = 0;
  SDL_GetWindowSize(sdl, &sw, &sh);
  EXPECT_EQ(sw, 400);
  EXPECT_EQ(sh, 300);

  w.Close();
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(w.GetSDLWindow(), nullptr);
}

TEST_F(HubTest, GlWindowHasACoreContext) {
  plat::win::Window& w = GetWindow();
  ASSERT_TRUE(w.Open(320, 240, "GL", false, true));
  ASSERT_NE(w.GetGLContext(), nullptr);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), w.GetGLContext());
  int major = 0, minor = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  EXPECT_EQ(major * 10 + minor, 33);
  int dw = 0, dh = 0;
  w.GetDrawableSize(dw, dh);
  EXPECT_EQ(dw, 320);
  EXPECT_EQ(dh, 240);
}

TEST_F(HubTest, PointerMapsIntoTheLayoutAsThePictureIs) {
  plat::win::Window& w = GetWindow();
  ASSERT_TRUE(w.Open(800, 600, "Pointer", false, false));
  int x = -1, y = -1;
  EXPECT_FALSE(w.GetPointerInLayout(x, y));  // not over the window yet
  PushMotion(400, 300, 0, 0);
  plat::win::PumpEvents();
  ASSERT_TRUE(w.GetPointerInLayout(x, y));
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);

  // The player makes the window 1600x900: the 800x600 layout is shown 1.5 times as large,
  // 200 pixels from the left; the pointer maps the same way.
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 900);
  PushMotion(800, 450, 0, 0);
  plat::win::PumpEvents();
  EXPECT_EQ(w.GetLayoutWidth(), 800);
  const plat::win::LayoutView v = w.GetLayoutView();
  EXPECT_EQ(v.x, 200);
  EXPECT_EQ(v.w, 1200);
  ASSERT_TRUE(w.GetPointerInLayout(x, y));
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  PushMotion(230, 15, 0, 0);
  plat::win::PumpEvents();
  ASSERT_TRUE(w.GetPointerInLayout(x, y));
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 10);
}

// When the game shuts down with the process, a full-screen window is not taken out of full
// screen to be destroyed: it is left for the system. A windowed one closes as ever.
TEST_F(HubTest, AtTheProcessEndOnlyAFullScreenWindowIsLeftOpen) {
  plat::win::Window& w = GetWindow();
  ASSERT_TRUE(w.Open(320, 240, "Windowed", false, false));
  const Uint32 windowed = SDL_GetWindowID(w.GetSDLWindow());
  w.LeaveToProcessEnd();
  w.Close();
  EXPECT_FALSE(w.LeftToProcessEnd());
  EXPECT_EQ(SDL_GetWindowFromID(windowed), nullptr);

  ASSERT_TRUE(w.Open(320, 240, "Full", true, false));
  SDL_Window* sdl = w.GetSDLWindow();
  const Uint32 full = SDL_GetWindowID(sdl);
  w.LeaveToProcessEnd();
  w.Close();
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(w.GetSDLWindow(), nullptr);
  EXPECT_TRUE(w.LeftToProcessEnd());
  EXPECT_EQ(SDL_GetWindowFromID(full), sdl);

  // The process goes on after all and opens a window: the one left goes.
  ASSERT_TRUE(w.Open(320, 240, "Again", false, false));
  EXPECT_FALSE(w.LeftToProcessEnd());
  EXPECT_EQ(SDL_GetWindowFromID(full), nullptr);
}

TEST_F(HubTest, InvalidSizeFailsWithoutAWindow) {
  EXPECT_FALSE(GetWindow().Open(0, 240, "Bad", false, false));
  EXPECT_FALSE(GetWindow().IsOpen());
}

}  // namespace
