// Forward declarations of every class of the drawing model, in the order of the class tree.
// Each family lives in its own header; include this one where a name is enough.
#pragma once

namespace quorvi {

// The drawing and its helpers outside the entity tree.
class TsgDXFConverter;
class TsgDWGConverter;
class TsgCADExtendedData;
class Tsg2DCurve;
class Tsg2DBoundaryList;
class TBufferedStream;
struct TsgCADIterate;

// The entity tree.
class TsgDXFEntity;
class TsgDXFEntitySample;
class TsgDXFObjectEntity;
class TsgDXFSeqend;
class TsgDXFPenEntity;
class TsgDXFPenTableItem;
class TsgDXFLineType;
class TsgDXFLayer;
class TsgDXFBlockRecord;
class TsgMLineStyle;
class TsgDXFDimensionStyle;
class TsgDXFStyle;
class TsgDXFPenLine;
class TsgDXFLine;
class TsgDXFRay;
class TsgDXFXline;
class TsgDXFSolid;
class TsgDXFTrace;
class TsgDXF3dFace;
class TsgCADBasePolyline;
class TsgDXFPolyline;
class TsgDXFLWPolyline;
class TsgDWGPolyline;
class TsgDXFSpline;
class TsgCADHelix;
class TsgDXFLeader;
class TsgDXFCircle;
class TsgDXFArc;
class TsgDXFEllipse;
class TsgCADWipeout;
class TsgDXFImageEnt;
class TsgDXFProxy;
class TsgDXFViewport;
class TsgDXFGroup;
class TsgDXFACISEntity;
class TsgDXFRegion;
class TsgDXF3dSolid;
class TsgDXFBody;
class TsgDXFTable;
class TsgDXFSection;
class TsgDXFBlock;
class TsgDXFCustomVertex;
class TsgDXFPoint;
class TsgDXFInsert;
class TsgCADClipInsert;
class TsgCADMInsert;
class TsgCADMLine;
class TsgDXFDimension;
class TsgDXFMText;
class TsgDXFTolerance;
class TsgDXFAcadTable;
class TsgSVGInsert;
class TsgSVGMText;
class TsgDXFText;
class TsgDXFShape;
class TsgDXFAttdef;
class TsgDXFAttrib;
class TsgDXFOle2Frame;
class TsgDXFSortEntsTable;
class TsgCADPolyPolygon;
class TsgCADGradientPolygon;
class TsgCADCurvePolygon;
class TsgCADHatch;
class TsgDXFGradient;
class TsgCADFill;
class TsgDXFVport;
class TsgDXFXref;
class TsgDXFLayout;
class TsgDXFImageDef;
class TsgFlatEntity;
class TsgFlatPoly;
class TsgFlatHatch;
class TsgDXFVertex;
class TsgMLineEntry;
class TsgMVertex;

}  // namespace quorvi
