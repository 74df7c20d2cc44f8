<?xml version="1.0" encoding="UTF-8"?>
<!--
  Tarvelo: a supplier's UBL 2.0 DespatchAdvice as the program's goods-receipt text ("Entrada").
  The supplier is the despatching party's tax identifier; our article code is the buyer's item
  identification, the supplier's code its own. Prices, discounts and the header's percentages are
  read where our despatch advices carry them (docs/edi-ubl.md); a despatch advice without them
  gives lines without price, which the import prices from the supplier's specification. The
  stylesheet reads only its input.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:da="urn:oasis:names:specification:ubl:schema:xsd:DespatchAdvice-2"
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
    xmlns:ext="urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2"
    xmlns:tv="urn:tarvelo:ubl:importes:1"
    exclude-result-prefixes="da cac cbc ext tv">

  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>
  <xsl:strip-space elements="*"/>

  <xsl:template match="/da:DespatchAdvice">
    <xsl:variable name="proveedor" select="cac:DespatchSupplierParty/cac:Party"/>
    <xsl:variable name="importes"
        select="ext:UBLExtensions/ext:UBLExtension/ext:ExtensionContent/tv:Importes"/>
    <Entrada>
      <NumeroAlbaran><xsl:value-of select="cbc:ID"/></NumeroAlbaran>
      <Fecha><xsl:value-of select="cbc:IssueDate"/></Fecha>
      <Hora><xsl:value-of select="cbc:IssueTime"/></Hora>
      <Emisor>
        <CIF>
          <xsl:choose>
            <xsl:when test="normalize-space($proveedor/cac:PartyTaxScheme/cbc:CompanyID) != ''">
              <xsl:value-of select="normalize-space($proveedor/cac:PartyTaxScheme/cbc:CompanyID)"/>
            </xsl:when>
            <xsl:otherwise>
              <xsl:value-of select="normalize-space($proveedor/cac:PartyLegalEntity/cbc:CompanyID)"/>
            </xsl:otherwise>
          </xsl:choose>
        </CIF>
        <RazonSocial><xsl:value-of select="$proveedor/cac:PartyName/cbc:Name"/></RazonSocial>
      </Emisor>
      <Descuentos>
        <xsl:for-each select="$importes/tv:Descuentos/tv:Descuento">
          <Descuento>
            <Tipo><xsl:value-of select="tv:Codigo"/></Tipo>
            <Porcentaje><xsl:value-of select="tv:Porcentaje"/></Porcentaje>
          </Descuento>
        </xsl:for-each>
      </Descuentos>
      <Cargos>
        <xsl:for-each select="$importes/tv:Recargos/tv:Recargo">
          <Cargo>
            <Tipo><xsl:value-of select="tv:Codigo"/></Tipo>
            <Porcentaje><xsl:value-of select="tv:Porcentaje"/></Porcentaje>
          </Cargo>
        </xsl:for-each>
      </Cargos>
      <Entrega>
        <Nombre>
          <xsl:value-of select="cac:Shipment/cac:Delivery/cac:DeliveryParty/cac:PartyName/cbc:Name"/>
        </Nombre>
      </Entrega>
      <Lineas>
        <xsl:apply-templates select="cac:DespatchLine"/>
      </Lineas>
    </Entrada>
  </xsl:template>

  <xsl:template match="cac:DespatchLine">
    <xsl:variable name="item" select="cac:Item"/>
    <Linea>
      <Articulo>
        <Codigo><xsl:value-of select="$item/cac:BuyersItemIdentification/cbc:ID"/></Codigo>
        <CodigoAlternativo>
          <xsl:value-of select="$item/cac:SellersItemIdentification/cbc:ID"/>
        </CodigoAlternativo>
        <Descripcion>
          <xsl:choose>
            <xsl:when test="normalize-space($item/cbc:Description) != ''">
              <xsl:value-of select="$item/cbc:Description"/>
            </xsl:when>
            <xsl:otherwise><xsl:value-of select="$item/cbc:Name"/></xsl:otherwise>
          </xsl:choose>
        </Descripcion>
      </Articulo>
      <Cantidad><xsl:value-of select="cbc:DeliveredQuantity"/></Cantidad>
      <Precio>
        <xsl:value-of select="$item/cac:AdditionalItemProperty[cbc:Name = 'Precio']/cbc:Value"/>
      </Precio>
      <NumeroPedido>
        <xsl:value-of select="cac:OrderLineReference/cac:OrderReference/cbc:ID"/>
      </NumeroPedido>
      <Descuentos>
        <xsl:for-each select="$item/cac:AdditionalItemProperty[cbc:Name = 'Descuento']">
          <Descuento>
            <Tipo>TD</Tipo>
            <Porcentaje><xsl:value-of select="cbc:Value"/></Porcentaje>
          </Descuento>
        </xsl:for-each>
      </Descuentos>
      <Impuestos>
        <xsl:for-each select="$item/cac:ClassifiedTaxCategory">
          <Impuesto>
            <Tipo><xsl:value-of select="cac:TaxScheme/cbc:ID"/></Tipo>
            <Porcentaje><xsl:value-of select="cbc:Percent"/></Porcentaje>
          </Impuesto>
        </xsl:for-each>
      </Impuestos>
    </Linea>
  </xsl:template>
</xsl:stylesheet>
