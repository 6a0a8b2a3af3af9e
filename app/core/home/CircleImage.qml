import QtQuick
import BrightPath.Core

// An image clipped to the circle of its size. source: a file URL, or a program asset path
// ("assets/images/...").
Canvas {
    id: canvas
    property string source
    readonly property string imageUrl: source.length === 0 ? ""
                                      : (source.indexOf(":") > 1 ? source : String(Assets.assetUrl(source)))
    property string _loaded

    onImageUrlChanged: load()
    Component.onCompleted: load()
    onImageLoaded: requestPaint()
    onWidthChanged: requestPaint()

    function load() {
        if (imageUrl.length === 0)
            return
        if (_loaded.length > 0 && _loaded !== imageUrl)
            unloadImage(_loaded)
        _loaded = imageUrl
        if (isImageLoaded(imageUrl))
            requestPaint()
        else
            loadImage(imageUrl)
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (_loaded.length === 0 || !isImageLoaded(_loaded))
            return
        ctx.save()
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI)
        ctx.closePath()
        ctx.clip()
        ctx.drawImage(_loaded, 0, 0, width, height)
        ctx.restore()
    }
}
