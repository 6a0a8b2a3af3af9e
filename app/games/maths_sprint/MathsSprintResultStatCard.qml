import QtQuick
import BrightPath.Games

// A Maths Sprint result tile: the shared game result tile with the same four fields.
GameResultStatCard {
}
