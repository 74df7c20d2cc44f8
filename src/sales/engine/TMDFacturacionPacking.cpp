// Packing lists of delivery notes: the proposal of packages and containers from the articles'
// packaging data, and the weights, volumes and label counts that follow from it.
#include "sales/engine/TMDFacturacion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QMap>
#include <cmath>
#include <stdexcept>

namespace
{
constexpr int kMaximoFilasPacking = 32767; // LPACKING.Linea is a small integer

// Carries the text for the user from any failed step to the catch block of the method that opened
// the transaction, which gives up the work and shows it.
struct EPacking : std::runtime_error
{
    explicit EPacking(const QString& Texto) : std::runtime_error(Texto.toStdString()) {}
};

// A package or container type of ENVASE; unknown types weigh nothing and have no dimensions.
struct TEnvase
{
    // Tells a type found in ENVASE from the default entry kept for an unknown code.
    bool existe = false;
    double peso = 0;
    QString medidas;
    int etiquetas = 0;
};

// Cubic millimetres of "L x W x H" (Spanish numbers); 0 when it is not three numbers.
double VolumenMedidas(const QString& Medidas)
{
    // Empty parts are kept so that a missing figure is not silently closed up. "1200 x 800 x 1000"
    // gives 960000000, which the delivery note stores as 0.96 after the division by 1e9; "1200 x
    // 800" has two parts and gives 0.
    const QStringList partes = Medidas.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (partes.size() != 3)
        return 0;
    double volumen = 1;
    for (const QString& p : partes) {
        TImporte medida;
        if (!TImporte::Leer(p.trimmed(), medida))
            return 0;
        volumen *= medida.ADouble();
    }
    return volumen;
}

// Stores a missing code or dimension as a null of text type instead of an empty string.
QVariant TextoONulo(const QString& t) { return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t); }

// A statement that runs but touches no row is a failure too. The database's own text is added only
// when the statement itself failed.
void Comprobar(const TSqlResult& r, const QString& Que)
{
    if (!r.ok || r.rowsAffected < 1)
        throw EPacking(Que + (r.ok ? QString() : QStringLiteral(": ") + r.error));
}
} // namespace

namespace
{
// Remembers the types already read, so that a note with hundreds of packages queries ENVASE once
// per code. It lives for one run of a method, and the connection it refers to must outlive it.
class TEnvases
{
public:
    explicit TEnvases(TSqlConnection& Conexion) : m_conexion(Conexion) {}
    // The reference points into the hash, and looking up another code may insert an entry and move
    // the stored ones. Copy the result before the next lookup, as GenerarPackingList does with its
    // two types.
    const TEnvase& operator[](const QString& Codigo)
    {
        auto it = m_envases.find(Codigo);
        if (it != m_envases.end())
            return *it;
        TEnvase e;
        const TSqlResult r = m_conexion.Execute(
            QStringLiteral("SELECT Peso, Medidas, NumeroEtiquetas FROM ENVASE WHERE Codigo = ?"), {Codigo});
        if (!r.ok)
            throw EPacking(QStringLiteral("No se pueden leer los envases: ") + r.error);
        if (!r.rows.isEmpty()) {
            e = {true, r.rows[0][0].toDouble(), TextoValorRecortado(r.rows[0][1]), r.rows[0][2].toInt()};
        }
        // A code without a row is stored as well, with existe false, so it is not queried again.
        return *m_envases.insert(Codigo, e);
    }

private:
    TSqlConnection& m_conexion;
    QHash<QString, TEnvase> m_envases;
};
} // namespace

bool TMDFacturacion::GenerarPackingList(int NumeroAlbaran)
{
    // Splits the note's lines into LPACKING rows, one per package, and then has
    // CalcularPesosPackingList fill in weights, labels and the note's totals. Rows and totals
    // belong to one transaction.
    TMDAlmacen* almacen = MDAlmacen();
    QString agrupar;
    // Asked before the transaction is opened, so that no transaction waits for the user's answer.
    MensajeConfirmacion(QStringLiteral("¿Desea agrupar los datos de las líneas con el mismo Código de Artículo y "
                                       "Número de Lote?"),
                        QStringLiteral("NO"), agrupar);
    for (const char* t : {"LPACKING", "ENVASE"})
        AsegurarTabla(QString::fromLatin1(t));
    TEsperaDatos espera;
    TTransaccion t(m_db);
    try {
        if (!almacen)
            throw EPacking(QStringLiteral("El módulo de almacén no está disponible"));
        const QString sql =
            agrupar == QLatin1String("SI")
                ? QStringLiteral("SELECT MIN(L.Linea), L.CodigoArticulo, SUM(L.Cantidad), MIN(A.MasaNeta), "
                                 "MIN(N.CodigoCliente) FROM LALBARAN L INNER JOIN ARTICULO A ON A.Codigo = "
                                 "L.CodigoArticulo INNER JOIN ALBARAN N ON N.NumeroAlbaran = L.NumeroAlbaran WHERE "
                                 "L.NumeroAlbaran = ? GROUP BY L.CodigoCliente, L.CodigoArticulo, L.Version, "
                                 "L.NumeroLote ORDER BY MIN(L.Linea)")
                : QStringLiteral("SELECT L.Linea, L.CodigoArticulo, L.Cantidad, A.MasaNeta, N.CodigoCliente FROM "
                                 "LALBARAN L INNER JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo INNER JOIN ALBARAN "
                                 "N ON N.NumeroAlbaran = L.NumeroAlbaran WHERE L.NumeroAlbaran = ? ORDER BY L.Linea");
        const TSqlResult filas = Ejecutar(sql, {NumeroAlbaran});
        if (!filas.ok)
            throw EPacking(filas.error);
        TEnvases envases(Conexion());
        // These counters are declared outside the loop and run on from one line to the next: fila
        // and envase number the rows and packages of the whole note. enContenedor is the place of
        // the next package within the current container.
        int fila = 1, envase = 1, contenedor = 1, enContenedor = 1;
        for (const QVector<QVariant>& l : filas.rows) {
            const QString articulo = TextoValorRecortado(l[1]);
            // The article's packaging, where the customer's specification gives none of its own.
            const QVariantList datos =
                almacen
                    ->MirarEspecificacionCliente(l[4].toInt(), articulo,
                                                 QStringLiteral("CodigoEnvase;CodigoEnvaseContenedor;"
                                                                "CantidadPorEnvase;CantidadEnvasesContenedor"))
                    .toList();
            const QString tipoEnvase = TextoValorRecortado(datos.value(0)),
                          tipoContenedor = TextoValorRecortado(datos.value(1));
            const double porEnvase = datos.value(2).toDouble();
            const int porContenedor = datos.value(3).toInt();
            const double masa = l[3].toDouble();
            const TEnvase e = envases[tipoEnvase], c = envases[tipoContenedor];
            double resto = l[2].toDouble();
            // Without a quantity per package the whole line goes into a single one.
            const double capacidad = porEnvase > 0 ? porEnvase : resto;
            // Quantities are floating point, so the remainder is compared with a small tolerance
            // instead of zero. 25 units at 10 per package give rows of 10, 10 and 5. A line of
            // zero gives no row, and a negative one gives a single row with its full quantity.
            while (std::fabs(resto) > 0.00001) {
                // Checked before each insert, so a note that needs too many packages fails as a
                // whole instead of being stored in part.
                if (fila > kMaximoFilasPacking)
                    throw EPacking(QStringLiteral("El albarán necesita más de %1 envases").arg(kMaximoFilasPacking));
                const double cantidad = std::min(resto, capacidad);
                // The weights and dimensions of the types are copied into the row, and the weight
                // calculation reads them from there, not from ENVASE. Container number 0 means
                // that the package travels in none.
                Comprobar(Ejecutar(QStringLiteral(
                                       "INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, NumeroEnvase, "
                                       "NumeroEnvaseContenedor, CodigoEnvase, CodigoEnvaseContenedor, Cantidad, "
                                       "PesoNeto, MedidasEnvase, PesoEnvase, MedidasEnvaseContenedor, "
                                       "PesoEnvaseContenedor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                   {NumeroAlbaran, fila, l[0], envase, porContenedor > 0 ? contenedor : 0,
                                    TextoONulo(tipoEnvase), TextoONulo(tipoContenedor), cantidad, cantidad * masa,
                                    TextoONulo(e.medidas), e.peso, TextoONulo(c.medidas), c.peso}),
                          QStringLiteral("No se ha podido grabar el envase %1 de la línea %2")
                              .arg(envase)
                              .arg(l[0].toInt()));
                // With 4 packages per container, the first package has place 1 and the fourth
                // place 4, which closes the container: the count returns to 1 and the fifth
                // package gets the next container number.
                if (enContenedor == porContenedor) {
                    enContenedor = 1;
                    ++contenedor;
                } else {
                    ++enContenedor;
                }
                ++envase;
                ++fila;
                resto -= cantidad;
            }
        }
        // Must come after the inserts, as it reads the rows back, and before the commit, so that a
        // list without its weights is not left stored.
        if (!CalcularPesosPackingList(NumeroAlbaran))
            return t.Fallar();
        if (!t.Confirmar())
            throw EPacking(QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
        return true;
    } catch (const EPacking& e) {
        t.Fallar();
        MensajeAviso(QStringLiteral("No se ha podido generar la lista de empaque del albarán %1. %2")
                         .arg(NumeroAlbaran)
                         .arg(QString::fromStdString(e.what())));
        return false;
    }
}

bool TMDFacturacion::CalcularPesosPackingList(int NumeroAlbaran)
{
    // Needs only the note's LPACKING rows: it prepares the tables and opens a transaction of its
    // own, so it does not depend on state left by GenerarPackingList. It first gathers the rows
    // into packages and containers, then writes each one's figures, and last the note's totals.
    for (const char* t : {"LPACKING", "ENVASE"})
        AsegurarTabla(QString::fromLatin1(t));
    TTransaccion t(m_db);
    try {
        // The left joins keep packing rows whose note line or article is not found; they still
        // count for weight and volume, and only lose the article labels.
        const TSqlResult filas = Ejecutar(
            QStringLiteral("SELECT P.NumeroEnvaseContenedor, P.NumeroEnvase, P.CodigoEnvase, P.MedidasEnvase, "
                           "P.PesoNeto, P.PesoEnvase, P.Cantidad, A.ConEtiquetaArticulo, P.CodigoEnvaseContenedor, "
                           "P.PesoEnvaseContenedor, P.MedidasEnvaseContenedor FROM LPACKING P LEFT JOIN LALBARAN L ON "
                           "L.NumeroAlbaran = P.NumeroAlbaran AND L.Linea = P.LineaAlbaran LEFT JOIN ARTICULO A ON "
                           "A.Codigo = L.CodigoArticulo WHERE P.NumeroAlbaran = ?"),
            {NumeroAlbaran});
        if (!filas.ok)
            throw EPacking(filas.error);
        // Totals of one package, which may be spread over several rows when it holds more than one
        // line. The net weights add up, while the tare counts once.
        struct TEnvaseLista
        {
            QString medidas;
            double neto = 0, tara = 0;
            int etiquetasArticulo = 0;
            // Lets the first row set the dimensions and tare outright. Against the initial empty
            // text and 0, no later row would ever be lower.
            bool primera = true;
        };
        struct TContenedor
        {
            double bruto = 0;
            double tara = 0;
            QString medidas;
        };
        using TClaveEnvase = std::tuple<int, int, QString>;
        using TClaveContenedor = std::tuple<int, QString, double, QString>;
        // The package key includes its container and type, so the same package number under
        // another container is another package. A container is told apart by number, type, tare
        // and dimensions together.
        QMap<TClaveEnvase, TEnvaseLista> paquetes;
        QMap<TClaveContenedor, TContenedor> contenedores;
        for (const QVector<QVariant>& f : filas.rows) {
            TEnvaseLista& p = paquetes[{f[0].toInt(), f[1].toInt(), TextoValorRecortado(f[2])}];
            // The lowest dimensions and tare of the package's rows.
            const QString medidas = TextoValorRecortado(f[3]);
            // The dimensions are compared as text, not by volume; this settles on one value
            // whatever order the rows arrive in, since the query has no ORDER BY.
            if (p.primera || medidas < p.medidas)
                p.medidas = medidas;
            if (p.primera || f[5].toDouble() < p.tara)
                p.tara = f[5].toDouble();
            p.primera = false;
            // Two rows of 5 and 7 in a package with a tare of 1 give a net weight of 12 and,
            // further down, a gross weight of 13.
            p.neto += f[4].toDouble();
            // One label per whole unit of an article marked for labelling: a quantity of 2.7 adds
            // 2.
            if (TextoValorRecortado(f[7]) == QLatin1String("SI"))
                p.etiquetasArticulo += int(std::trunc(f[6].toDouble()));
            // Rows with container number 0 are loose packages and create no container.
            if (f[0].toInt() != 0) {
                TContenedor& c = contenedores[{f[0].toInt(), TextoValorRecortado(f[8]),
                                               f[9].toDouble(), TextoValorRecortado(f[10])}];
                c.tara = f[9].toDouble();
                c.medidas = TextoValorRecortado(f[10]);
                // Gathers only the contents, net weight plus package weight; the container's own
                // tare is added once, when its total is written.
                c.bruto += f[4].toDouble() + f[5].toDouble();
            }
        }
        TEnvases envases(Conexion());
        double neto = 0, bruto = 0, volumen = 0;
        for (auto it = paquetes.cbegin(); it != paquetes.cend(); ++it) {
            const auto& [contenedor, numero, tipo] = it.key();
            const TEnvaseLista& p = it.value();
            // Every row of the package receives the same package totals, so summing these columns
            // over rows would count a shared package more than once.
            Comprobar(Ejecutar(QStringLiteral("UPDATE LPACKING SET PesoBrutoConEnvase = ?, CantidadEtiqEnvase = ?, "
                                              "CantidadEtiqArticulo = ? WHERE NumeroAlbaran = ? AND "
                                              "NumeroEnvaseContenedor = ? AND NumeroEnvase = ?"),
                               {p.neto + p.tara, envases[tipo].etiquetas, p.etiquetasArticulo, NumeroAlbaran,
                                contenedor, numero}),
                      QStringLiteral("No se ha podido grabar el peso del envase %1").arg(numero));
            neto += p.neto;
            bruto += p.neto + p.tara;
            volumen += VolumenMedidas(p.medidas);
        }
        double brutoContenedores = 0, volumenContenedores = 0;
        int ultimoContenedor = 0;
        for (auto it = contenedores.cbegin(); it != contenedores.cend(); ++it) {
            const int numero = std::get<0>(it.key());
            // The reference stays usable here because no other type is looked up before the next
            // turn of the loop.
            const TEnvase& tipo = envases[std::get<1>(it.key())];
            if (!tipo.existe)
                continue; // a container of an unknown type counts for nothing
            const double brutoContenedor = it->tara + it->bruto;
            Comprobar(Ejecutar(QStringLiteral("UPDATE LPACKING SET PesoBrutoConContenedor = ?, "
                                              "CantidadEtiqContenedor = ? WHERE NumeroAlbaran = ? AND "
                                              "NumeroEnvaseContenedor = ?"),
                               {brutoContenedor, tipo.etiquetas, NumeroAlbaran, numero}),
                      QStringLiteral("No se ha podido grabar el peso del contenedor %1").arg(numero));
            brutoContenedores += brutoContenedor;
            volumenContenedores += VolumenMedidas(it->medidas);
            // The highest number serves as the count of containers, which fits the numbering from
            // 1 upwards that GenerarPackingList gives.
            ultimoContenedor = std::max(ultimoContenedor, numero);
        }
        // Counts packages, not containers, also when the packages travel inside containers.
        const int bultos = int(paquetes.size());
        const QString embalaje =
            filas.rows.isEmpty()  ? QStringLiteral("0 Contenedores, 0 Envases")
            : ultimoContenedor > 0 ? QStringLiteral("%1 Contenedores, %2 Envases").arg(ultimoContenedor).arg(bultos)
                                   : QStringLiteral("%1 Envases").arg(bultos);
        // When containers were counted, their gross weight and volume replace those of the
        // packages, which are already inside them. The two choices are separate: containers with a
        // weight but no readable dimensions give the containers' weight and the packages' volume.
        // The net weight always comes from the packages. A note without packing rows is written
        // with zeros.
        Comprobar(Ejecutar(QStringLiteral("UPDATE ALBARAN SET PesoNeto = ?, PesoBruto = ?, Volumen = ?, "
                                          "NumeroBultos = ?, TipoEmbalaje = ? WHERE NumeroAlbaran = ?"),
                           {neto, brutoContenedores != 0 ? brutoContenedores : bruto,
                            (volumenContenedores != 0 ? volumenContenedores : volumen) / 1e9, bultos, embalaje,
                            NumeroAlbaran}),
                  QStringLiteral("No se han podido grabar los pesos del albarán %1").arg(NumeroAlbaran));
        return t.Confirmar();
    } catch (const EPacking& e) {
        t.Fallar();
        MensajeAviso(QString::fromStdString(e.what()));
        return false;
    }
}
