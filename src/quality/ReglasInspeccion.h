#pragma once
// The rules of an inspection report's entry without its window: the kind of document a report's
// link names, the checks of the header (date, document, operator, demerit, control plan) and
// what they fill (the receipt's supplier and article, the good quantity a document proposes,
// the plan's counted pieces and modification level), the plans a document allows, the checks
// of a line (its plan line, the mean value against its tolerance), the inspected article
// and whether it has non-conformity reports. Every value is bound; link parts are read as
// integers (a unit's code as text).
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TXOQDatabase;
class TMDProduccion;

enum class TClaseEnlaceInspeccion {
    Ninguno,
    Operacion,
    OrdenTrabajo,
    UnidadInterna,
    UnidadExterna,
    UnidadComercial,
    LineaPedido,
    LineaRecepcion,
    Recepcion
};

// The header control whose checks run: one when it is left, all of them before a save.
enum class TControlInspeccion { Todos, Documento, Operario, Demerito, Gama };

// The codes of a memo of control plans (an article's or an operation's), one a line.
QStringList CodigosMemo(const QString& Memo);

class TReglasInspeccion
{
public:
    TReglasInspeccion(TXOQDatabase* Database, TMDProduccion& Produccion);

    // The kind of a link: the first of "OF:", "OT:", "UI:", "UE:", "UC:", "PP:" found anywhere
    // in it, else a receipt line (with "/") or a whole receipt; Ninguno for an empty text.
    static TClaseEnlaceInspeccion Clase(const QString& NumeroDocumento);

    // What the document's check leaves the window to show: the order panel, and which of the
    // amount and the time may be typed.
    struct TPresentacion {
        bool PanelOF = false;
        bool ImporteEditable = false;
        bool TiempoEditable = false;
    };
    // The checks of Control (all before a save) on the header's values; what they fill is
    // written into Fila. DemeritoCambiado: the demerit code was changed in this edit. The
    // warnings, in check order.
    QStringList ValidarCabecera(QVariantMap& Fila, TControlInspeccion Control, bool DemeritoCambiado = false,
                                TPresentacion* Presentacion = nullptr);
    // The plans the document allows, and the plan the combo then shows (empty: unchanged).
    struct TGamas {
        QStringList Codigos;
        QString Texto;
    };
    TGamas GamasPermitidas(const QString& NumeroDocumento);
    // The amount of an external operation's good quantity (its rate times the quantity); none
    // for any other document.
    bool ImporteOperacionExterna(const QString& NumeroDocumento, double Cantidad, double& Importe);

    // The line's plan line: its description when it exists; false without one.
    bool LineaGama(const QString& CodigoGama, int LineaGamaControl, QString& Descripcion);
    // What the window shows of the current line's plan line: Especificacion, NCA, Frecuencia,
    // MetodoAnalisis, Condiciones, Instrumento and Modalidad (none without one).
    QVariantMap DatosLineaGama(const QString& CodigoGama, int LineaGamaControl);
    // The plan's description; empty when there is no such plan.
    QString DescripcionGama(const QString& CodigoGama);
    // The plan line's tolerance (its Especificacion).
    QString Especificacion(const QString& CodigoGama, int LineaGamaControl);
    // Whether a mean value keeps within a tolerance "low...high" (either bound may be
    // missing); a tolerance without "..." or a value that is no number is not checked.
    static bool ValorEnRangoEspecificacion(const QString& Valor, const QString& Especificacion);
    static inline const QString kValorMedioFueraDeRango =
        QStringLiteral("¡El Valor Medio no cumple con el rango de valores de las especificaciones!");
    static inline const QString kDocumentoFijo =
        QStringLiteral("¡El Número de Documento no se puede cambiar!. Debe eliminar el registro y crear uno nuevo.");

    // The article a report inspects: an operation's component, or a receipt line's article (the
    // first line for a whole receipt; a subcontracted operation's component when the line names
    // one). Empty when none is found.
    QString ArticuloInspeccionado(const QString& NumeroDocumento);
    bool TieneNoConformidades(const QString& CodigoArticulo);

private:
    void ValidarDocumento(QVariantMap& Fila, bool AlSalir, QStringList& Avisos, TPresentacion& Presentacion);
    QVariantList Fila(const QString& Sql, const QVariantList& Valores);
    bool Existe(const QString& Sql, const QVariantList& Valores);
    QStringList GamasExistentes(const QStringList& Codigos, bool SoloManuales);

    TXOQDatabase* m_db;
    TMDProduccion& m_produccion;
};
