// A pixel buffer with its own GL context, the shadow pass's target when a
// driver has no frame-buffer objects. It exists only on the window system
// that offers pbuffers bindable as depth textures; elsewhere (Linux here)
// IsAvailable is false and Init always fails, so the shadow set-up falls
// back to copying the window's depth. Owned by the scene graph.
#pragma once

class CPBuffer {
public:
    // Texture formats of Init.
    static constexpr int kTextureFormatRGB = 3;
    static constexpr int kTextureFormatRGBA = 4;

    CPBuffer() = default;
    CPBuffer(const CPBuffer&) = delete;
    CPBuffer& operator=(const CPBuffer&) = delete;
    // Releases the context, device context and pbuffer only when
    // initialised.
    virtual ~CPBuffer();

    // Whether the window system offers depth-bindable pbuffers at all.
    static bool IsAvailable();

    // Creates the pbuffer with the window's context current; false, left
    // uninitialised, at the first failing step.
    bool Init(int width, int height, bool depthTexture, int textureFormat);

    bool IsInitialized() const { return m_Initialized; }
    // As reported by the driver, which may differ from the size asked.
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetTextureFormat() const { return m_TextureFormat; }

    // Drawing into it and binding its depth to the bound texture; nothing
    // without a pbuffer.
    void MakeCurrent();
    void RestoreWindowContext();
    void BindDepthTexture();
    void ReleaseDepthTexture();

private:
    bool m_Initialized = false;
    // Window-system handles: device context, GL context, pbuffer.
    void* m_DC = nullptr;
    void* m_Context = nullptr;
    void* m_Handle = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = 0;
};
