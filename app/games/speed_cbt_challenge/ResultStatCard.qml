import QtQuick
import BrightPath.Games

// A Speed CBT Challenge result tile: the shared game result tile with the same four fields.
GameResultStatCard {
}
