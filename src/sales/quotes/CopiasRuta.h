#pragma once
// The copies between a quote line's own routing and the program's other routings: a line's
// routing filled from a production routing or from another line's routing, the production
// routing of the line's article rebuilt from it, and a work-order template made from it.
//
// Rows go column by column for the columns whose names match in both tables; the key columns
// are set after, and every value reaches SQL as a bound parameter (multi-line memos survive).
// Each copy is one transaction: a rebuild or a replacement that fails keeps what was there.

#include "sales/quotes/RutaAuxiliar.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TXOQDatabase;

// What a copy into production gave: the route code used ("" when the line has no routing or
// its routing has no article); Ok false with Mensaje when it failed (and nothing changed).
struct TResultadoCopiaRuta
{
    bool Ok = true;
    QString CodigoRuta;
    QString Mensaje;
};

// The answer of a rebuild of a line's routing that could not be saved, with the engine's reason.
TResultadoCopiaRuta CopiaRutaAuxiliarFallida(const QString& Motivo);

// What a copy into a line's routing or into a template gave. Mensaje: why it failed, or (Ok)
// a notice to show, e.g. the articles the copy had to create.
struct TResultadoCopia
{
    bool Ok = true;
    QString Mensaje;
};

// A work-order template that fits an article: the customer's own when there is one.
struct TPlantillaOT
{
    QString Codigo;
    bool DelCliente = false;
    bool Existe() const { return !Codigo.isEmpty(); }
};

class TCopiasRuta
{
public:
    explicit TCopiasRuta(TXOQDatabase* Database);
    ~TCopiasRuta();

    // The user's kind of access to the articles master ("Total", "Solo Lectura", "Ninguno").
    // Default: the data module's rights of the active user.
    std::function<QString()> AccesoMaestroArticulos;
    // Called at each step of a write with its name (tests make a step fail by throwing).
    std::function<void(const char* Paso)> PuntoControl;


    // Rebuilds the production routing (RUTA, OPERCION, OPERALT, COMPONEN) of a quote line from
    // its auxiliary routing, in one transaction. Silenciosa: no question is asked. Returns the
    // route code used ("" when the line has no auxiliary routing or its routing has no
    // article); Ok false with Mensaje when it failed (and nothing changed).
    TResultadoCopiaRuta CrearRutaDesdeRutaAuxiliar(int NumeroOferta, int LineaOferta, bool Silenciosa);
    // The same for a routing given by its key (one that does not exist fails). Not silent,
    // Mensaje tells the articles created.
    TResultadoCopiaRuta CrearRutaDesdeRutaAuxiliar(const TClaveRuta& Ruta, bool Silenciosa);

    // Whether the routing names a component that is no article (an empty code counts) while
    // the user may not create articles.
    bool FaltanComponentesSinPermiso(const TClaveRuta& Ruta);

    // ---- Into a line's routing ----
    // The article of the quote line of a document ("quote/line"); false when there is none.
    bool ArticuloDocumento(const QString& NumeroDocumento, QString& CodigoArticulo);
    // Fills the document's routing from the production routing (article, route): under the
    // line's article and the source's route code, with the operations' tariffs of their centres
    // and the components' prices by the quote parameter. Nothing is written when the document
    // has no line ("¡No existe el documento asociado!"), the source does not exist ("¡No existe
    // la Ruta!") or the header cannot be written ("¡No ha sido posible copiar la Ruta!").
    TResultadoCopia ImportarRutaProduccion(const QString& NumeroDocumento, const QString& ArticuloOrigen,
                                           const QString& RutaOrigen);
    // The same from another line's routing (its header, components, operations and
    // alternatives; never its margin lines).
    TResultadoCopia ImportarRutaAuxiliar(const QString& NumeroDocumento, const TClaveRuta& Origen);

    // ---- Work-order templates ----
    // The quote's customer of a routing's document; 0 when none.
    int ClienteDocumento(const QString& NumeroDocumento);
    // The template offered for an article: the customer's with the lowest code, else the
    // lowest code of any customer; none when the article has no template.
    TPlantillaOT PlantillaExistente(const QString& CodigoArticulo, int CodigoCliente);
    bool ExistePlantilla(const QString& CodigoPlantilla);
    // Writes the template CodigoPlantilla (replacing its rows when it exists) from the routing:
    // internal operations as internal units, the others as external ones, the components as
    // commercial units at their price with the margin; a component that is no article is
    // created. A unit names one control plan, the first of the operation's list; the template's
    // description is the routing's, to 40 characters. The notice of the articles created comes
    // in Mensaje. One transaction: a failure
    // says "No ha sido posible crear la plantilla de OT" and keeps the old template.
    TResultadoCopia CrearPlantillaOT(const TClaveRuta& Ruta, const QString& CodigoArticulo,
                                     const QString& CodigoPlantilla);
    // A template's unit for an operation or sequence number: two digits at least.
    static QString UnidadPlantilla(int Numero);
    // The planned hours of an internal unit from an operation's times.
    static double TiempoPlantilla(const QVariantMap& Operacion);

private:
    struct TDatos;
    void Paso(const char* Nombre);
    // The routing of a quote line that the window shows: its document and the line's article
    // (the lowest route code when there are several). Empty CodigoArticulo when the line has
    // none or no such routing exists; raises when it cannot be read.
    TClaveRuta RutaDeLinea(int NumeroOferta, int LineaOferta);
    QString CrearRutaEnTransaccion(const TClaveRuta& Ruta, QStringList& Creados);
    void CopiarOperacionesAProduccion(const TClaveRuta& Ruta);
    void CopiarComponentesAProduccion(const TClaveRuta& Ruta, QStringList& Creados);
    // The routing's components, each with the article it names (ArticuloExistente, null when
    // none) and that article's supplier (ProveedorArticulo).
    QList<QVariantMap> ComponentesConArticulo(const TClaveRuta& Ruta);
    void CrearArticuloComponente(const QVariantMap& Componente, QSet<QString>& Nuevos, QStringList& Creados);
    void EscribirPlantilla(const TClaveRuta& Ruta, const QString& CodigoArticulo, const QString& CodigoPlantilla,
                           QStringList& Creados);
    void EscribirUnidadesOperacion(const TClaveRuta& Ruta, const QString& CodigoPlantilla);
    std::unique_ptr<TDatos> d;
};
