#pragma once
// Resolved technical-assistance notices into a delivery note: per notice a descriptive line,
// then (as the service parameters ask) its labour, expenses, materials and the goods received
// for its work order's external units, written through the sales module's record-text note
// generation. One transaction holds the note (or its new lines), the notice links in RELACION
// and the note's net weight: a failure anywhere leaves nothing written.
//
// Each notice is locked (an update of its own row) before its links are read, so that a notice
// already billed, by an earlier run or by another workstation meanwhile, is refused instead of
// being billed twice.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TXOQDatabase;
class TMDFacturacion;
class TMDAlmacen;
class TServicioAlbaranes;

struct TDatosImportacionAvisos
{
    int NumeroAlbaran = 0;          // the note on screen, or the number proposed for a new one
    bool EsNuevoAlbaran = false;
    int FormaPagoSerie = 0;         // the new note's series' payment term (0: the customer's)
    QString ModalidadIVASerie;      // the VAT mode of that series (may be empty)
    QList<int> Avisos;              // the marked notices, in marking order
    int AvisoActual = 0;            // the notice current in the dialog: customer and remarks
};

class TImportacionAvisos
{
public:
    TImportacionAvisos(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen,
                       TServicioAlbaranes& Servicio);

    // Writes the notes lines of the marked notices, all or none. Datos.NumeroAlbaran receives
    // the note written. Error: why nothing was written (empty when the sales module already
    // showed its own reason).
    bool Importar(TDatosImportacionAvisos& Datos, QString& Error);

    // The header text of a new note for the customer who is billed for Aviso (a notice row).
    QString TextoCabecera(const TDatosImportacionAvisos& Datos, const QVariantMap& Aviso);
    // The lines of one notice as record texts (without "NumeroAlbaran=", "Linea="), in order.
    QStringList LineasAviso(const QVariantMap& Aviso, const QString& ModalidadIVASerie);
    // The descriptive text of a notice by the template of the service parameters ("+" joins
    // elements; a quoted element is a literal, any other one names a notice field).
    static QString TextoDescriptivo(const QString& Plantilla, const QVariantMap& Aviso);

private:
    struct TCliente
    {
        int Codigo = 0;
        int Agente = 0;
        int Moneda = 0;
        double Cambio = 1;
        bool Existe = false;
        QVariantMap Fila;
    };
    TCliente LeerCliente(int Codigo);
    QString Linea(const QStringList& Pares, const QString& ModalidadIVASerie, double Cantidad) const;
    QString Encabezado(const QString& Texto) const;
    void LineasManoObra(const QVariantMap& Aviso, bool Agrupada, const QString& Modalidad, QStringList& Lineas);
    void LineasMaterial(const QVariantMap& Aviso, const QString& Modalidad, QStringList& Lineas);
    void LineasExternas(const QVariantMap& Aviso, const QString& Modalidad, QStringList& Lineas);
    bool ComprobarAviso(int NumeroAviso, QString& Error);
    bool EnlazarYPesar(const QList<int>& Avisos, int NumeroAlbaran, QString& Error);
    QString Parametro(const QString& Tabla, const QString& Campo);
    double Numero(const QVariant& Valor) const;
    void Progreso(const QString& Texto);

    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
    TMDAlmacen& m_almacen;
    TServicioAlbaranes& m_servicio;
    TCliente m_cliente;
    QDateTime m_hoy;
    class TProgresoProceso* m_progreso = nullptr;
};
